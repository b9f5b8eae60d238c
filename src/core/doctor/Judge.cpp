/*
 * Two scans judge a text by its characters past ASCII and the neighbours of each: one looks for
 * German letters, the other for signs with no letter among them. Each stops at the first character
 * out of place. On plain ASCII they differ: LooksGerman gives false, SignsInPlace true.
 */
#include "Judge.h"

#include <algorithm>
#include <string_view>

namespace doctor {

namespace {

// What German text has past ASCII, besides typography: such a text is left as it is.
constexpr std::u16string_view kGerman = u"äöüßÄÖÜé";
constexpr std::u16string_view kGermanSmall = u"äöüß";

} // namespace

bool LooksGerman(std::u16string_view text)
{
    constexpr std::u16string_view vowels = u"aeiouyäöüAEIOUYÄÖÜ";
    bool umlauts = false; // typography alone is no German
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80 || c == 0xA0 || CharClass(c) == czech::kTypographyClass)
            continue;
        if (kGerman.find(c) == std::u16string_view::npos)
            return false;
        const char16_t before = i > 0 ? text[i - 1] : u' ';
        // "Straße" passes by its "a"; a ß that opens the text meets the space put in for a missing
        // neighbour and fails.
        if (c == u'ß' && vowels.find(before) == std::u16string_view::npos)
            return false;
        const char16_t after = i + 1 < text.size() ? text[i + 1] : u' ';
        const auto small = [](char16_t s) {
            return (s >= 'a' && s <= 'z') || kGermanSmall.find(s) != std::u16string_view::npos;
        };
        // In "FÜR" the Ü passes, since the R after it is not small.
        const bool letterBefore = small(before) || (before >= 'A' && before <= 'Z');
        // Neither after a small letter nor between a letter and a small one ("VÜechny").
        if ((c == u'Ä' || c == u'Ö' || c == u'Ü')
            && (small(before) || (letterBefore && small(after))))
            return false;
        umlauts = true;
    }
    return umlauts;
}

bool SignsInPlace(std::u16string_view text)
{
    const auto letter = [](char16_t c) { return IsLetterClass(CharClass(c)); };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80)
            continue;
        if (letter(c))
            return false;
        const char16_t before = i > 0 ? text[i - 1] : u' ';
        const char16_t after = i + 1 < text.size() ? text[i + 1] : u' ';
        // A number sign fails only where a letter follows and NumberSignAfterWord refuses what
        // precedes; another sign fails after a letter or before a small one, so one before a
        // capital may pass.
        const bool inPlace = IsNumberSign(c)
                                 ? !letter(after) || NumberSignAfterWord(before)
                                 : !letter(before) && !(letter(after) && IsLower(after));
        if (!inPlace)
            return false;
    }
    return true;
}

} // namespace doctor
