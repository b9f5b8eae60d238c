#pragma once

#include <array>
#include <cstddef>

// A class for each code point below `Size`, read from ranges {first, last, class} at compile
// time: the most common code points are looked up at once, not searched for.
template <class Class, size_t Size, class Range, size_t Count>
constexpr std::array<Class, Size> TabulateRanges(const Range (&ranges)[Count], Class Range::*of)
{
    std::array<Class, Size> table{};
    for (const Range &range : ranges)
        for (char32_t cp = range.first; cp <= range.last && cp < Size; ++cp)
            table[cp] = range.*of;
    return table;
}
