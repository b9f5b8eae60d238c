#pragma once

// Words: a text's words paired with a repair's, and how well the Czech fortunes know them.

#include "Models.h"
#include "UnicodeString.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace doctor {

// Each word of the two texts with its counterpart: every misreading keeps ASCII as it is, so the
// two have the same words between ASCII spaces.
template <class View, class Each>
void ForEachWordPair(View before, View after, Each each)
{
    size_t b = 0, a = 0;
    while (b < before.size() || a < after.size()) {
        size_t bEnd = b, aEnd = a;
        while (bEnd < before.size() && !IsAsciiSpace(before[bEnd]))
            ++bEnd;
        while (aEnd < after.size() && !IsAsciiSpace(after[aEnd]))
            ++aEnd;
        each(before.substr(b, bEnd - b), after.substr(a, aEnd - a));
        b = bEnd + 1;
        a = aEnd + 1;
    }
}

// The words where a misreading shows, as they stand and repaired, each joined by spaces: those a
// repair changes and those that hold a character past ASCII.
struct ChangedWords
{
    ChangedWords(std::u16string_view before, std::u16string_view after)
    {
        ForEachWordPair(before, after, [&](std::u16string_view word, std::u16string_view other) {
            if (word != other || HasNonAscii(word)) {
                (seen += word) += u' ';
                (repaired += other) += u' ';
            }
        });
    }
    std::u16string seen;
    std::u16string repaired;
};

// How often the Czech fortunes hold the word, in hundredths of its natural logarithm, past
// kKnownWord; 0 for a word they do not hold twice. Case does not count.
constexpr long kKnownWord = 100;
long CzechWordWeight(std::u16string_view word);

// How well the Czech fortunes know the words of the text that hold letters past ASCII (its
// words between ASCII characters other than letters, as in "výkon_doplňky.txt").
long KnownWordsWeight(std::u16string_view text);

// How the words a repair changes are known to the Czech fortunes, before and after: the
// sum of what each gains (CzechWordWeight), and whether every one was a word they do not hold
// made into one they hold.
struct KnownWords
{
    KnownWords(std::u16string_view seen, std::u16string_view repaired);
    long gain = 0;
    bool allMadeKnown = true;
    size_t changed = 0;

    // Whether the words alone show the repair right: every word it changes, one that cannot be
    // Czech, made into one the fortunes hold ("z\u00A0pis" into "zápis"). Most repairs fail at
    // the first word they change.
    static bool Tell(std::u16string_view seen, std::u16string_view repaired);
};

// Where the text is long, the doctor reads the words that hold characters past ASCII (where
// misreadings show), up to this many code units.
constexpr size_t kSample = 4096;

std::u16string Sample(const UnicodeString &text);

} // namespace doctor
