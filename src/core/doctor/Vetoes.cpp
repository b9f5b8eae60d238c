#include "Vetoes.h"

#include "Misreadings.h"
#include "Models.h"
#include "Words.h"

#include <algorithm>
#include <cstdlib>

namespace doctor {

namespace {

template <class Counted>
long Count(std::u16string_view text, Counted counted)
{
    return static_cast<long>(std::count_if(text.begin(), text.end(), counted));
}

// Control characters and odd symbols: the marks of a misreading.
long Odd(std::u16string_view text)
{
    return Count(text, [](char16_t c) { return IsOddSymbol(c); });
}

long Foreign(std::u16string_view text)
{
    return Count(text, IsForeignLatin);
}

// Letters of scripts other than Latin (Greek, Cyrillic, ...; and whatever UTF-16 pairs make):
// only UTF-8 misread once brings them to a text that had none, from a name written in its own
// script. Another chain that does (through two misreadings; Kamenický's Greek for Czech
// letters) explains the text by chance.
long OtherScript(std::u16string_view text)
{
    return Count(text, [](char16_t c) {
        return (c >= 0x0370 && c < 0x1E00) || (c >= 0x1F00 && c < 0x2000)
               || (c >= 0x2C00 && c < 0x2E00) || (c >= 0x3040 && c < 0xE000)
               || (c >= 0xF900 && c < 0xFE00);
    });
}

// Signs past ASCII: a repair between code pages of a byte a character makes letters of them,
// never signs of letters ("également à" is no misread "‚galement …"); UTF-8 read as one makes
// letters of signs ("Âť" of "»").
long SignsPast(std::u16string_view text)
{
    return Count(text, [](char16_t c) { return c >= 0x80 && !IsLetter(c); });
}

// Whether the text's guillemets or low-high quotes pair up: text written so ("»private«,
// »vepa«") was not misread, or not into quotes that pair.
bool QuotesPaired(std::u16string_view text)
{
    const auto paired = [&](char16_t open, char16_t close) {
        const auto opened = std::count(text.begin(), text.end(), open);
        return opened > 0 && opened == std::count(text.begin(), text.end(), close);
    };
    return paired(u'»', u'«') || paired(u'„', u'“');
}

} // namespace

long LowQuotesOpen(std::u16string_view text)
{
    const auto count = [&](std::u16string_view of) {
        return Count(text, [&](char16_t c) { return of.find(c) != std::u16string_view::npos; });
    };
    return std::max<long>(0, count(u"„") - count(u"“”"))
           + std::max<long>(0, count(u"‚") - count(u"‘’"));
}

long GuillemetsUnpaired(std::u16string_view text)
{
    return std::abs(static_cast<long>(std::count(text.begin(), text.end(), u'‹'))
                    - static_cast<long>(std::count(text.begin(), text.end(), u'›')));
}

namespace {

// Whether all the repair changes is letters standing alone, each read as another: that tells
// nothing (a table of characters, "ą" by its name), and no Czech word is one letter past ASCII.
// UTF-8 misread shows in two ("Ă\u00A0" for French "à").
bool LettersAlone(std::u16string_view seen, std::u16string_view repaired)
{
    bool alone = true;
    ForEachWordPair(seen, repaired, [&](std::u16string_view word, std::u16string_view other) {
        alone = alone && (word == other || (word.size() == 1 && other.size() == 1));
    });
    return alone;
}

// Whether all the repair changes is words with a number sign where it stands ("5 m³", "x²"):
// Czech misread so ("mě" in Kamenický read as CP852) has other words changed too.
bool NumberSignsAlone(std::u16string_view seen, std::u16string_view repaired)
{
    const auto letter = [](char16_t c) { return IsLetter(c); };
    const auto signInPlace = [&](std::u16string_view word) {
        for (size_t i = 1; i < word.size(); ++i)
            if (IsNumberSign(word[i]) && NumberSignAfterWord(word[i - 1])
                && (i + 1 == word.size() || !letter(word[i + 1])))
                return true;
        return false;
    };
    bool alone = true;
    ForEachWordPair(seen, repaired, [&](std::u16string_view word, std::u16string_view other) {
        alone = alone && (word == other || signInPlace(word));
    });
    return alone;
}

// Whether a converter lost characters of the text: U+FFFD, or '?' written in their place.
bool Lost(std::u16string_view text)
{
    return text.find(u'\uFFFD') != std::u16string_view::npos || LostMarks(text) != 0;
}

} // namespace

Vetoes::Vetoes(std::u16string_view seen)
    : m_seen(seen)
    , m_odd(Odd(seen))
    , m_foreign(Foreign(seen))
    , m_otherScript(OtherScript(seen))
    , m_signs(SignsPast(seen))
    , m_lowOpen(LowQuotesOpen(seen))
    , m_quotesPaired(QuotesPaired(seen))
    , m_lost(Lost(seen))
{}

Veto Vetoes::Of(std::u16string_view repaired, const std::vector<Misreading> &chain) const
{
    if (repaired == m_seen)
        return Veto::Unchanged;
    if (Odd(repaired) > m_odd)
        return Veto::MoreOdd;
    if (Foreign(repaired) > m_foreign)
        return Veto::ForeignLatin;
    if (!(chain.size() == 1 && chain.front().written == Charset::Utf8)
        && OtherScript(repaired) > m_otherScript)
        return Veto::OtherScript;
    if (!ThroughUtf8(chain) && SignsPast(repaired) > m_signs)
        return Veto::SignsOfLetters;
    if (m_quotesPaired && !QuotesPaired(repaired))
        return Veto::QuotesUnpaired;
    if (LowQuotesOpen(repaired) > m_lowOpen)
        return Veto::LowQuoteOpened;
    if (LettersAlone(m_seen, repaired))
        return Veto::LettersAlone;
    if (NumberSignsAlone(m_seen, repaired))
        return Veto::NumberSignsAlone;
    if (m_lost && !ThroughUtf8(chain))
        return Veto::LostKept;
    return Veto::None;
}

} // namespace doctor
