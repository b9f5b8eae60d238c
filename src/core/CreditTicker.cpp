#include "CreditTicker.h"

int CreditPos = 0;
TColor CreditColor = clWindowText;

TCreditGlyph NextCreditChar(int width, int height, const CreditRandom &random)
{
    ++CreditPos;
    if (CreditPos > CreditLength) {
        CreditPos = 1;
        CreditColor = RGBColor(static_cast<std::uint8_t>(random()), 0, 0);
    }
    // The outer size stands in for the client area's: nothing is taken off for the frame.
    return {CreditText[static_cast<size_t>(CreditPos - 1)], width / 2 - 150 + 13 * CreditPos,
            height - 45, CreditFace, CreditColor};
}
