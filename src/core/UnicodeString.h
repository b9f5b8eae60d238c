#pragma once

#include <string>

// Text throughout the program is a sequence of UTF-16 code units.
using UnicodeString = std::u16string;

// A number in decimal digits.
inline UnicodeString DecimalText(unsigned long long number)
{
    const std::string digits = std::to_string(number);
    return UnicodeString(digits.begin(), digits.end());
}
