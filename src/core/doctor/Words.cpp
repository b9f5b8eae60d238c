#include "Words.h"

#include "Models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <unordered_map>

namespace doctor {

namespace {
namespace words {
#include "CzechWords.inc"
} // namespace words
} // namespace

long CzechWordWeight(std::u16string_view word)
{
    static const auto known = [] {
        std::unordered_map<std::u16string_view, long> words;
        const std::u16string_view all(words::kCzechWords, std::size(words::kCzechWords) - 1);
        size_t n = 0;
        for (size_t start = 0; start < all.size(); ++n) {
            const size_t end = all.find(u'\n', start);
            const double count = words::kCzechWordCounts[n];
            words.emplace(all.substr(start, end - start),
                          kKnownWord + std::lround(100 * std::log(count)));
            start = end + 1;
        }
        return words;
    }();
    // Punctuation around it is left out; anything else is part of the word ("jejím\u009E" is
    // no "jejím").
    const auto inWord = [](char16_t c) { return c >= 0x80 ? !IsTypography(c) : IsLetter(c); };
    const auto first = std::find_if(word.begin(), word.end(), inWord);
    const auto last = std::find_if(word.rbegin(), word.rend(), inWord).base();
    // No word the fortunes hold is longer.
    constexpr std::ptrdiff_t kLongest = 48;
    if (first >= last || last - first > kLongest)
        return 0;
    std::array<char16_t, kLongest> small{};
    size_t length = 0;
    for (auto at = first; at != last; ++at) {
        char16_t c = *at;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char16_t>(c + ('a' - 'A'));
        else if (IsUpperPastAscii(c)) // Latin-1 capitals are 0x20 before, Latin Extended-A's 1
            c = static_cast<char16_t>(c < 0x100 ? c + 0x20 : c + 1);
        small[length++] = c;
    }
    const auto found = known.find(std::u16string_view(small.data(), length));
    return found == known.end() ? 0 : found->second;
}

// How well the Czech fortunes know the words of the text that hold letters past ASCII (its
// words between ASCII characters other than letters, as in "výkon_doplňky.txt").
long KnownWordsWeight(std::u16string_view text)
{
    long weight = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        bool past = false;
        for (; end < text.size() && (text[end] >= 0x80 || IsLetter(text[end])); ++end)
            past = past || text[end] >= 0x80;
        if (past)
            weight += CzechWordWeight(text.substr(start, end - start));
        start = end + 1;
    }
    return weight;
}

KnownWords::KnownWords(std::u16string_view seen, std::u16string_view repaired)
{
    ForEachWordPair(seen, repaired, [&](std::u16string_view word, std::u16string_view other) {
        if (word == other)
            return;
        const long before = CzechWordWeight(word);
        const long after = CzechWordWeight(other);
        gain += after - before;
        allMadeKnown = allMadeKnown && before == 0 && after != 0;
        ++changed;
    });
}

bool KnownWords::Tell(std::u16string_view seen, std::u16string_view repaired)
{
    bool tells = true;
    size_t changed = 0;
    ForEachWordPair(seen, repaired, [&](std::u16string_view word, std::u16string_view other) {
        if (!tells || word == other)
            return;
        ++changed;
        tells = std::any_of(word.begin(), word.end(),
                            [](char16_t c) { return c >= 0x80 && !IsCzechLetter(c); })
                && CzechWordWeight(other) != 0 && CzechWordWeight(word) == 0;
    });
    return tells && changed > 0;
}

std::u16string Sample(const UnicodeString &text)
{
    if (text.size() <= kSample)
        return text;
    std::u16string sample;
    size_t start = 0;
    while (start < text.size() && sample.size() < kSample) {
        size_t end = start;
        bool wanted = false;
        for (; end < text.size() && !IsAsciiSpace(text[end]); ++end)
            wanted = wanted || text[end] >= 0x80;
        // A word longer than the sample (a run of marks without a space) gives its start.
        if (wanted)
            (sample += std::u16string_view(text).substr(start, std::min(end - start, kSample))) +=
                u' ';
        start = end + 1;
    }
    return sample;
}

} // namespace doctor
