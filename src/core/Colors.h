#pragma once

#include <cstdint>

// A colour value: red in the lowest byte, then green, then blue. Values with the top byte
// set name a colour of the system's palette, resolved when drawing.
using TColor = std::uint32_t;

constexpr TColor clSystemColor = 0xFF000000u;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;

constexpr TColor RGBColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return TColor(red) | TColor(green) << 8 | TColor(blue) << 16;
}

constexpr bool IsSystemColor(TColor color)
{
    return (color & 0xFF000000u) == clSystemColor;
}
