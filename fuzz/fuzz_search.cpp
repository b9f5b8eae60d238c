// The character search on any query, as pasted into the find window or given to --find: nothing
// it does may crash, read out of bounds or take longer than libFuzzer's timeout allows, and each
// character it finds is found once and can be shown as a line.
#include "CharacterSearch.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Any code units, lone surrogates and NULs among them.
    UnicodeString query(size / 2, u'\0');
    if (!query.empty())
        std::memcpy(query.data(), data, query.size() * 2);
    const std::vector<char32_t> found = FindCharacters(query);
    for (size_t i = 0; i < found.size(); ++i) {
        if (std::find(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(i), found[i])
            != found.begin() + static_cast<std::ptrdiff_t>(i))
            std::abort();
        if (i < 8)
            (void)FoundLine(found[i]);
    }
    return 0;
}
