#pragma once

#include "Font.h"
#include "UnicodeString.h"

class CanvasLayer;
class TForm;

// Draws on a form's client area at any time, outside painting too. What it draws is kept in the
// form window's layer, which the window lays over its background; showing or resizing the form
// clears it. Child controls cover what lies under them.
class TCanvas
{
public:
    TCanvas(const TForm &form, CanvasLayer &layer) : m_form(form), m_layer(layer) {}

    TFont *Font() { return &m_font; }

    // Fills the text's cell with the window's colour and draws the text in the font, the cell's
    // top-left corner at (x, y) in client-area coordinates. Repaints that cell only.
    void TextOut(int x, int y, const UnicodeString &text);

private:
    const TForm &m_form;
    CanvasLayer &m_layer;
    TFont m_font;
};
