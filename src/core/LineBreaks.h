#pragma once

#include <cstddef>

// Text read from a file ends its lines with CR LF, a lone CR or a lone LF, and a pane makes
// each of them CR LF. How many units the line break that `unit` starts takes: 2 for CR LF, 1
// for a lone CR or LF, 0 where none starts. `next()` gives the unit after it (anything but LF
// at the end of the text) and is asked only after a CR.
template <class Next>
constexpr size_t ReadBreakLength(char32_t unit, Next next)
{
    if (unit == u'\n')
        return 1;
    if (unit != u'\r')
        return 0;
    return next() == u'\n' ? 2 : 1;
}
