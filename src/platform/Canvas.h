#pragma once

#include "Colors.h"
#include "Font.h"
#include "UnicodeString.h"

#include <memory>

class TForm;
class QPainter;
class QRect;
class QRegion;

enum TBrushStyle { bsSolid, bsClear };

// How the background of what a canvas draws is filled.
class TBrush
{
public:
    TColor Color() const { return m_color; }
    void SetColor(TColor color) { m_color = color; }
    TBrushStyle Style() const { return m_style; }
    void SetStyle(TBrushStyle style) { m_style = style; }

private:
    TColor m_color = clBtnFace;
    TBrushStyle m_style = bsSolid;
};

// Draws on a form's client area at any time, outside painting too. What it draws is kept in a
// layer that the form's painting lays over its background; showing or resizing the form clears
// it. Child controls cover what lies under them.
class TCanvas
{
public:
    explicit TCanvas(TForm &form);
    ~TCanvas();

    TFont *Font() { return &m_font; }
    TBrush *Brush() { return &m_brush; }

    // Fills the text's cell with the brush and draws the text in the font, the cell's top-left
    // corner at (x, y) in client-area coordinates. Repaints that cell only.
    void TextOut(int x, int y, const UnicodeString &text);

private:
    friend class FormWindow;
    void Compose(QPainter &painter, const QRegion &region) const;
    void Clear();
    void GrowLayer(const QRect &rect, double ratio);

    TForm &m_form;
    TFont m_font;
    TBrush m_brush;
    struct Layer;
    std::unique_ptr<Layer> m_layer;
};
