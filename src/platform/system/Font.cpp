/*
 * Holds a font's attributes and tells one listener when they change. Each setter ignores a value
 * equal to the current one and calls Changed only after storing a new one, so OnChange already
 * sees it; Assign notifies even when nothing differs. Point sizes are not stored but converted to
 * and from the pixel height.
 */
#include "Font.h"

TFont::TFont(const TFont &other)
    : m_name(other.m_name)
    , m_height(other.m_height)
    , m_style(other.m_style)
    , m_color(other.m_color)
{}

TFont &TFont::operator=(const TFont &other)
{
    m_name = other.m_name;
    m_height = other.m_height;
    m_style = other.m_style;
    m_color = other.m_color;
    return *this;
}

#include <cstdlib>

namespace {

// a * b / c rounded half away from zero, as the stored layout's sizes were computed.
int MulDiv(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(c) / 2;
    // Division truncates toward zero, so half is applied first: height -11 gives (-792 - 48) / 96
    // = -8, hence 8 points.
    return static_cast<int>(((product < 0) != (c < 0) ? product - half : product + half) / c);
}

} // namespace

void TFont::SetName(const UnicodeString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Changed();
}

void TFont::SetHeight(int height)
{
    if (height == m_height)
        return;
    m_height = height;
    Changed();
}

int TFont::Size() const
{
    return -MulDiv(m_height, 72, PixelsPerInch);
}

void TFont::SetSize(int points)
{
    SetHeight(-MulDiv(points, PixelsPerInch, 72));
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == m_style)
        return;
    m_style = style;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    Changed();
}

void TFont::Assign(const TFont &other)
{
    *this = other;
    Changed();
}

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}
