#pragma once

#include "Colors.h"
#include "UnicodeString.h"

#include <functional>
#include <string_view>

// The credit line typed out near the window's foot, one character per tick: positions 1 to 20,
// each character one code unit from U+0020 to U+00FF.
constexpr std::u16string_view CreditText = u"\u00A9 ASCII tabulka 2026";
constexpr int CreditLength = static_cast<int>(CreditText.size());
static_assert(CreditLength == 20, "the credit line has 20 positions");
// The face the line is drawn in.
constexpr std::u16string_view CreditFace = u"Courier New";

// What one tick draws: a character cell whose top-left corner is at (X, Y) in client-area
// coordinates.
struct TCreditGlyph
{
    char16_t Character;
    int X;
    int Y;
    std::u16string_view Face;
    TColor Color;
};

// The position drawn last (0 before the first tick), and the colour of the current pass.
extern int CreditPos;
extern TColor CreditColor;

// Integers 0 to 255.
using CreditRandom = std::function<int()>;

// One step for a window of the given outer size. Takes a number from `random` only when the
// position wraps from 20 to 1; that number, as a shade of red, is the new pass's colour.
TCreditGlyph NextCreditChar(int width, int height, const CreditRandom &random);
