#include "CodeNames.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr CodeName kCodeNames[] = {
#include "CodeNames.inc"
};

} // namespace

const CodeName *CodeNameOf(char32_t codePoint)
{
    const auto *found = std::lower_bound(
        std::begin(kCodeNames), std::end(kCodeNames), codePoint,
        [](const CodeName &entry, char32_t value) { return entry.codePoint < value; });
    return found != std::end(kCodeNames) && found->codePoint == codePoint ? found : nullptr;
}

const CodeName *AllCodeNames(size_t &count)
{
    count = std::size(kCodeNames);
    return kCodeNames;
}
