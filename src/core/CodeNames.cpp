/*
 * Finds characters by binary search in two constant tables compiled in from the .inc files. Both
 * tables must stay sorted by code point, or lookups miss entries that are there.
 */
#include "CodeNames.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr CodeName kCodeNames[] = {
#include "CodeNames.inc"
};

constexpr UnicodeName kUnicodeNames[] = {
#include "UnicodeNames.inc"
};

} // namespace

const CodeName *CodeNameOf(char32_t codePoint)
{
    const auto *found = std::lower_bound(
        std::begin(kCodeNames), std::end(kCodeNames), codePoint,
        [](const CodeName &entry, char32_t value) { return entry.codePoint < value; });
    // The search stops at the first entry not below the code point, which for a gap is the next
    // character's, so equality is checked too.
    return found != std::end(kCodeNames) && found->codePoint == codePoint ? found : nullptr;
}

const CodeName *AllCodeNames(size_t &count)
{
    count = std::size(kCodeNames);
    return kCodeNames;
}

const char *UnicodeNameOf(char32_t codePoint)
{
    // Where both tables hold a character, the name from this one wins.
    if (const CodeName *name = CodeNameOf(codePoint))
        return name->name;
    const auto *found = std::lower_bound(
        std::begin(kUnicodeNames), std::end(kUnicodeNames), codePoint,
        [](const UnicodeName &entry, char32_t value) { return entry.codePoint < value; });
    return found != std::end(kUnicodeNames) && found->codePoint == codePoint ? found->name
                                                                             : nullptr;
}

const UnicodeName *AllUnicodeNames(size_t &count)
{
    count = std::size(kUnicodeNames);
    return kUnicodeNames;
}
