// How long a search of "Najít znak" takes, query by query, as the user types them: each must
// come within a frame (16 ms) at the median. The code lookup (U+0161) is the baseline of the
// same run: every query reads all the names.
#include "CharacterSearch.h"

#include <benchmark/benchmark.h>

namespace {

void Search(benchmark::State &state, const char16_t *query)
{
    const UnicodeString asked = query;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindCharacters(asked));
}

// A page pasted into the field (32,767 characters of words), and each Backspace after it.
void Pasted(benchmark::State &state)
{
    UnicodeString asked;
    while (asked.size() < 32767)
        asked += u"příliš žluťoučký kůň ";
    asked.resize(32767);
    for (auto _ : state)
        benchmark::DoNotOptimize(FindCharacters(asked));
}

BENCHMARK_CAPTURE(Search, code_U_0161, u"U+0161");
BENCHMARK_CAPTURE(Search, one_letter_h, u"h");
BENCHMARK_CAPTURE(Search, hacek, u"háček");
BENCHMARK_CAPTURE(Search, s_s_hackem, u"s s háčkem");
BENCHMARK_CAPTURE(Search, en_dash, u"en dash");
BENCHMARK_CAPTURE(Search, byte_154, u"154");
BENCHMARK_CAPTURE(Search, nothing, u"xyzzy");
BENCHMARK(Pasted)->Name("Search/pasted_32767");

} // namespace

BENCHMARK_MAIN();
