#pragma once

#include "Colors.h"
#include "UnicodeString.h"

#include <functional>
#include <string>

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// A font as the stored layout describes it: a face, a height in pixels at 96 pixels per inch
// (negative: the height of the characters), a style and a colour.
class TFont
{
public:
    static constexpr int PixelsPerInch = 96;

    TFont() = default;
    // A copy takes the attributes, not the listener: changing it tells nobody. Assigning keeps
    // the listener it had and does not tell it (Assign does).
    TFont(const TFont &other);
    TFont &operator=(const TFont &other);

    const UnicodeString &Name() const { return m_name; }
    void SetName(const UnicodeString &name);
    int Height() const { return m_height; }
    void SetHeight(int height);
    // In points: 8 points are 11 pixels, 10 points 13, 12 points 16.
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    // Takes every attribute of another font.
    void Assign(const TFont &other);

    // Told after every change.
    std::function<void()> OnChange;

private:
    void Changed();

    UnicodeString m_name = u"Tahoma";
    int m_height = -11;
    TFontStyles m_style = 0;
    TColor m_color = clWindowText;
};
