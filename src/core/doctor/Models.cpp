#include "Models.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

namespace doctor {

namespace {
namespace languages {
#include "LanguageModels.inc"
} // namespace languages

static_assert(languages::kLanguages == kLanguageCount);

// The judge's model of Czech, counted over all of fortunes-cs in coarser classes of its own: a
// letter no Czech word has is one class there, where the languages give each its own. Judged
// by the languages' Czech instead, repairs of Czech and Hungarian came out worse.
namespace czech {
#include "CzechModel.inc"
} // namespace czech

int CzechClass(char16_t c)
{
    using namespace czech;
    if (c < std::size(kClassOf))
        return kClassOf[c];
    constexpr std::u16string_view typography(kTypographyPast, std::size(kTypographyPast) - 1);
    return typography.find(c) != std::u16string_view::npos ? kTypographyClass : kOtherClass;
}

} // namespace

// Case past ASCII, for Latin-1 and Latin Extended-A, where upper and lower case alternate.
bool IsUpperPastAscii(char16_t c)
{
    if (c >= 0xC0 && c <= 0xDE)
        return c != 0xD7;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return c % 2 == 1;
    return c >= 0x100 && c <= 0x177 && c != 0x138 && c != 0x149 && c % 2 == 0;
}

bool IsLower(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7)
           || (c >= 0x100 && c <= 0x17F && !IsUpperPastAscii(c));
}

// A superscript digit or a fraction: it follows a number or a letter ("m²s", "3½palcová"); no
// word starts with one, but misreadings start them so ("²ídícího", "¼íselná").
bool IsNumberSign(char16_t c)
{
    return c == 0xB2 || c == 0xB3 || c == 0xB9 || (c >= 0xBC && c <= 0xBE);
}

// Whether a number sign after this stands where number signs do: after an ASCII letter or a
// digit ("m²", "3½"; UTF-8 misread puts them after its own letters, "Å¾", "Ã½").
bool NumberSignAfterWord(char16_t before)
{
    return (before >= '0' && before <= '9') || (before >= 'a' && before <= 'z')
           || (before >= 'A' && before <= 'Z');
}

namespace {

// The class of a character to the models of the languages (LanguageModels.inc).
int ClassPastTable(char16_t c)
{
    using namespace languages;
    if (std::u16string_view(kLanguageTypography).find(c) != std::u16string_view::npos)
        return kTypographyClass;
    if (c == 0xFFFD)
        return kControlClass;
    // Spacing accents alone, punctuation, arrows, box drawing; the halves of an emoji.
    if ((c >= 0x2B0 && c < 0x300) || (c >= 0x2000 && c < 0x3000) || (c >= 0xD800 && c < 0xE000))
        return kSymbolClass;
    return kOtherLetterClass;
}

// A spacing accent, a mathematical or technical sign, box drawing or a shape: symbols that stand
// apart in text, like punctuation, but that misreadings put inside words ("˛rdenes", "≤rdenes",
// "zpr▄vy"); and the marks that follow a word, never start one: daggers and per mille
// ("‡lovekom", Kamenický's "č" read as Windows-1250).
bool StandsApart(char16_t c)
{
    return c == 0x2C7 || (c >= 0x2D8 && c <= 0x2DD) || c == u'†' || c == u'‡' || c == u'‰'
           || (c >= 0x2200 && c < 0x2400) || (c >= 0x2500 && c < 0x2600);
}

// Looked up at once for every code unit, with what the scores need to know of each: its class,
// whether it is a small letter, a capital past ASCII, a symbol that stands apart, or
// odd (a control character; not U+FFFD, a place a misreading lost, which a repair may not
// restore).
struct LanguageUnit
{
    unsigned char languageClass;
    bool lower;
    bool upperPastAscii;
    bool apart;
    bool odd;
    bool numberSign;
    bool wordy;    // a letter or a digit
    bool lowQuote; // „ or ‚, which open quotes in every language that has them
};

// A sign or a box that a word goes on from: the models, counting such signs as punctuation,
// would take "ˇrdenes" for a word that starts after a quote, more likely than "órdenes".
constexpr long kInsideWordCost = 2 * kOddCost;

// What a character costs beyond its place in the models, after the one before it: a control
// character, a capital past ASCII after a small letter, a low quote right after a word
// ("symbolick‚", CP852's é), a small letter after a number sign that starts a word;
// telling a charset, a small letter after a symbol that stands apart (a table's "│Název│" is no
// misreading; "▄berraschung" is). signStarts: the one before is a number sign that starts a word.
long OddCost(const LanguageUnit &unit, const LanguageUnit &before, bool signStarts, Signs signs)
{
    if (unit.lower && (signStarts || (signs == Signs::NotInWords && before.apart)))
        return kInsideWordCost;
    return unit.odd || (unit.upperPastAscii && before.lower) || (unit.lowQuote && before.wordy)
               ? kOddCost
               : 0;
}

const std::array<LanguageUnit, 0x10000> &LanguageUnits()
{
    static const auto units = [] {
        auto table = std::make_unique<std::array<LanguageUnit, 0x10000>>();
        for (size_t i = 0; i < table->size(); ++i) {
            const auto c = static_cast<char16_t>(i);
            const int k = i < std::size(languages::kLanguageClassOf)
                              ? languages::kLanguageClassOf[i]
                              : ClassPastTable(c);
            (*table)[i] = {static_cast<unsigned char>(k),
                           IsLower(c),
                           IsUpperPastAscii(c),
                           StandsApart(c),
                           k == languages::kControlClass && c != 0xFFFD,
                           IsNumberSign(c),
                           k == languages::kDigitClass || k == languages::kOtherLetterClass
                               || k >= languages::kFirstAsciiLetterClass,
                           c == u'„' || c == u'‚'};
        }
        return table;
    }();
    return *units;
}

} // namespace

// How well the text reads in each language, in hundredths of the natural logarithm of its
// likelihood. What OddCost counts reads badly in all of them.
LanguageSums LanguageScores(std::u16string_view text, Signs signs)
{
    using namespace languages;
    const auto &units = LanguageUnits();
    LanguageSums sums{};
    int previous = kBoundaryClass;
    const LanguageUnit *before = &units[u' '];
    bool signStarts = false;
    for (const char16_t c : text) {
        const LanguageUnit &unit = units[c];
        const int k = unit.languageClass;
        const long odd = OddCost(unit, *before, signStarts, signs);
        for (int language = 0; language < kLanguages; ++language)
            sums[static_cast<size_t>(language)] += kLanguageFollows[language][previous][k] - odd;
        signStarts = unit.numberSign && !before->wordy;
        before = &unit;
        previous = k;
    }
    for (int language = 0; language < kLanguages; ++language)
        sums[static_cast<size_t>(language)] += kLanguageFollows[language][previous][kBoundaryClass];
    return sums;
}

long LanguageScore(std::u16string_view text, int language)
{
    using namespace languages;
    const auto &units = LanguageUnits();
    const auto &follows = kLanguageFollows[language];
    long sum = 0;
    int previous = kBoundaryClass;
    const LanguageUnit *before = &units[u' '];
    bool signStarts = false;
    for (const char16_t c : text) {
        const LanguageUnit &unit = units[c];
        sum += follows[previous][unit.languageClass]
               - OddCost(unit, *before, signStarts, Signs::AsPunctuation);
        signStarts = unit.numberSign && !before->wordy;
        before = &unit;
        previous = unit.languageClass;
    }
    return sum + follows[previous][kBoundaryClass];
}

// How Czech the text reads: the sum of the model's log-likelihoods, in hundredths. A no-break
// space counts as a space, but Czech puts one after a word of one letter ("v\u00A0domě") or a
// number, never after a longer word: there it is a letter misread (CP852's á). Nor does a
// capital with a diacritic follow a small letter ("JmŽno").
long Score(std::u16string_view text)
{
    long sum = 0;
    int previous = czech::kBoundaryClass;
    int letters = 0; // how many letters run up to here
    bool lowerBefore = false;
    for (const char16_t c : text) {
        const int k = CzechClass(c);
        sum += czech::kFollows[previous][k];
        if (k == czech::kOtherClass || (c == 0xA0 && letters > 1)
            || (IsUpperPastAscii(c) && lowerBefore))
            sum -= kOddCost;
        letters =
            k >= czech::kFirstAsciiLetterClass && k <= czech::kOtherLetterClass ? letters + 1 : 0;
        lowerBefore = IsLower(c);
        previous = k;
    }
    return sum + czech::kFollows[previous][czech::kBoundaryClass];
}

bool IsLetter(char16_t c)
{
    const int k = LanguageUnits()[c].languageClass;
    return k == languages::kOtherLetterClass || k >= languages::kFirstAsciiLetterClass;
}

bool IsCzechLetter(char16_t c)
{
    constexpr std::u16string_view czech = u"áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ";
    return c >= 0x80 && czech.find(c) != std::u16string_view::npos;
}

bool IsTypography(char16_t c)
{
    return LanguageUnits()[c].languageClass == languages::kTypographyClass;
}

bool IsOddSymbol(char16_t c)
{
    const int k = LanguageUnits()[c].languageClass;
    return k == languages::kSymbolClass || k == languages::kControlClass;
}

// The language that reads a text best, and how well.
size_t TopLanguage(const LanguageSums &sums)
{
    return static_cast<size_t>(std::max_element(sums.begin(), sums.end()) - sums.begin());
}

long TopScore(const LanguageSums &sums)
{
    return *std::max_element(sums.begin(), sums.end());
}

long BestLanguageScore(std::u16string_view text, Signs signs)
{
    return TopScore(LanguageScores(text, signs));
}

// Where text is cut: not at a no-break space, which a misreading may have made of a byte of a
// character's UTF-8 (Š is C5 A0).
bool IsAsciiSpace(char16_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The language that reads the text best.
int BestLanguage(std::u16string_view text)
{
    return static_cast<int>(TopLanguage(LanguageScores(text)));
}

bool ReadsWell(std::u16string_view words)
{
    return BestLanguageScore(words) >= kWellRead * static_cast<long>(words.size() + 1);
}

bool HasNonAscii(std::u16string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x80; });
}

std::string_view LanguageName(size_t language)
{
    return languages::kLanguageNames[language];
}

bool IsForeignLatin(char16_t c)
{
    return c < std::size(languages::kLanguageClassOf)
           && languages::kLanguageClassOf[c] == languages::kOtherLetterClass;
}

bool IsLanguageLetter(char16_t c)
{
    return c < 0x80
           || (c < std::size(languages::kLanguageClassOf)
               && languages::kLanguageClassOf[c] >= languages::kFirstAsciiLetterClass);
}

} // namespace doctor
