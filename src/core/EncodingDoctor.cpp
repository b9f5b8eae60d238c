#include "EncodingDoctor.h"

#include "CodePages.h"
#include "TextCodec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace {

namespace czech {
#include "CzechModel.inc"
#include "CzechWords.inc"
} // namespace czech

// What German text has past ASCII, besides typography: such a text is left as it is.
constexpr std::u16string_view kGerman = u"äöüßÄÖÜé";
constexpr std::u16string_view kGermanSmall = u"äöüß";

// The class of a character to the model of Czech (CzechModel.inc).
int CharClass(char16_t c)
{
    using namespace czech;
    if (c < std::size(kClassOf))
        return kClassOf[c];
    constexpr std::u16string_view typography(kTypographyPast, std::size(kTypographyPast) - 1);
    return typography.find(c) != std::u16string_view::npos ? kTypographyClass : kOtherClass;
}

bool IsLetterClass(int k)
{
    return k >= czech::kFirstAsciiLetterClass && k <= czech::kOtherLetterClass;
}

bool IsDigitClass(char16_t c)
{
    return CharClass(c) == czech::kDigitClass;
}

bool IsCzechLetterClass(int k)
{
    return k >= czech::kFirstCzechClass && k < czech::kOtherLetterClass;
}

// What a control character or an odd symbol costs besides its place in the model: the fortunes
// hold too few of them to tell, and in text they are the marks of a misreading.
constexpr long kOddCost = 500;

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

// How often the Czech fortunes hold the word, in hundredths of its natural logarithm, past
// kKnownWord; 0 for a word they do not hold twice. Case does not count.
constexpr long kKnownWord = 100;

long CzechWordWeight(std::u16string_view word)
{
    static const auto known = [] {
        std::unordered_map<std::u16string_view, long> words;
        const std::u16string_view all(czech::kCzechWords, std::size(czech::kCzechWords) - 1);
        size_t n = 0;
        for (size_t start = 0; start < all.size(); ++n) {
            const size_t end = all.find(u'\n', start);
            const double count = czech::kCzechWordCounts[n];
            words.emplace(all.substr(start, end - start),
                          kKnownWord + std::lround(100 * std::log(count)));
            start = end + 1;
        }
        return words;
    }();
    // Punctuation around it is left out; anything else is part of the word ("jejím\u009E" is
    // no "jejím").
    const auto inWord = [](char16_t c) {
        return c >= 0x80 ? CharClass(c) != czech::kTypographyClass : IsLetterClass(CharClass(c));
    };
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

// How Czech the text reads: the sum of the model's log-likelihoods, in hundredths. A no-break
// space counts as a space, but Czech puts one after a word of one letter ("v\u00A0domě") or a
// number, never after a longer word: there it is a letter misread (CP852's á). Nor does a
// capital with a diacritic follow a small letter ("JmŽno").
long Score(std::u16string_view text)
{
    long sum = 0;
    using namespace czech;
    int previous = kBoundaryClass;
    int letters = 0; // how many letters run up to here
    bool lowerBefore = false;
    for (const char16_t c : text) {
        const int k = CharClass(c);
        sum += kFollows[previous][k];
        if (k == kOtherClass || (c == 0xA0 && letters > 1) || (IsUpperPastAscii(c) && lowerBefore))
            sum -= kOddCost;
        letters = IsLetterClass(k) ? letters + 1 : 0;
        lowerBefore = IsLower(c);
        previous = k;
    }
    return sum + kFollows[previous][kBoundaryClass];
}

namespace languages {
#include "LanguageModels.inc"
} // namespace languages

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
// "zpr▄vy").
bool StandsApart(char16_t c)
{
    return c == 0x2C7 || (c >= 0x2D8 && c <= 0x2DD) || (c >= 0x2200 && c < 0x2400)
           || (c >= 0x2500 && c < 0x2600);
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
    return before < 0x80 && (IsLetterClass(CharClass(before)) || IsDigitClass(before));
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

// How a sign inside a word is judged: a repair takes the text's own signs as punctuation (a
// text misread in part has them where its right lines do not tell), telling a charset does not.
enum class Signs { AsPunctuation, NotInWords };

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

using LanguageSums = std::array<long, languages::kLanguages>;
// Where Czech and Slovak are in the models' order; the languages after them are others.
constexpr size_t kCzechLanguage = 0;
constexpr size_t kSlovakLanguage = 1;

// How well the text reads in each language, in hundredths of the natural logarithm of its
// likelihood. What OddCost counts reads badly in all of them.
LanguageSums LanguageScores(std::u16string_view text, Signs signs = Signs::AsPunctuation)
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

// The language that reads a text best, and how well.
size_t TopLanguage(const LanguageSums &sums)
{
    return static_cast<size_t>(std::max_element(sums.begin(), sums.end()) - sums.begin());
}

long TopScore(const LanguageSums &sums)
{
    return *std::max_element(sums.begin(), sums.end());
}

long BestLanguageScore(std::u16string_view text, Signs signs = Signs::AsPunctuation)
{
    return TopScore(LanguageScores(text, signs));
}

// A single-byte charset both ways: the code point of each byte (a byte the charset leaves
// undefined reads as the code point of its number, as browsers read Windows-125x), and the byte
// of each code point from U+0080 to U+25FF (0 where none).
struct SingleByte
{
    std::array<char16_t, 256> decode{};
    std::array<unsigned char, 0x2600 - 0x80> encode{};
    std::array<bool, 256> undefined{};
};

const SingleByte &TableOf(Charset charset)
{
    // Windows1250 to Cp437, in the enum's order.
    constexpr size_t kSingleByteCharsets = static_cast<size_t>(Charset::Cp437);
    static const std::array<SingleByte, kSingleByteCharsets> tables = [] {
        std::array<SingleByte, kSingleByteCharsets> all{};
        const auto &pages = CzechCodePages();
        for (size_t t = 0; t < all.size(); ++t) {
            const auto each = static_cast<Charset>(t + 1);
            // One of the program's code pages, or else Latin-1 (Windows-1252 with its own 0x80
            // to 0x9F).
            const auto page = std::find_if(pages.begin(), pages.end(), [&](const CodePage &p) {
                return CharsetLabel(each) == p.label;
            });
            const bool windows1252 = each == Charset::Windows1252;
            SingleByte &table = all[t];
            for (size_t b = 0; b < 256; ++b) {
                char16_t u = static_cast<char16_t>(b);
                if (page != pages.end())
                    u = page->units[b];
                else if (windows1252 && b >= 0x80 && b < 0xA0)
                    u = czech::kWindows1252High[b - 0x80];
                table.undefined[b] = u == kUndefinedByte || (windows1252 && u == b && b >= 0x80);
                table.decode[b] = u == kUndefinedByte ? static_cast<char16_t>(b) : u;
            }
            for (size_t b = 0x80; b < 256; ++b)
                if (const char16_t u = table.decode[b]; u >= 0x80 && u < 0x2600)
                    table.encode[u - 0x80] = static_cast<unsigned char>(b);
        }
        return all;
    }();
    return tables[static_cast<size_t>(charset) - 1];
}

bool Encode(std::u16string_view text, Charset charset, std::string &bytes)
{
    if (charset == Charset::Utf8) {
        bytes = Utf16ToUtf8(UnicodeString(text));
        return true;
    }
    const SingleByte &table = TableOf(charset);
    bytes.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            bytes[i] = static_cast<char>(c);
            continue;
        }
        const unsigned char b = c < 0x2600 ? table.encode[c - 0x80] : 0;
        if (b == 0)
            return false;
        bytes[i] = static_cast<char>(b);
    }
    return true;
}

bool Decode(std::string_view bytes, Charset charset, UnicodeString &text)
{
    if (charset == Charset::Utf8) {
        std::optional<UnicodeString> decoded = Utf8ToUtf16(bytes);
        if (decoded)
            text = std::move(*decoded);
        return decoded.has_value();
    }
    const SingleByte &table = TableOf(charset);
    text.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        text[i] = table.decode[static_cast<unsigned char>(bytes[i])];
    return true;
}

// The text before the misreading: its characters written back in the charset it was read as,
// read as the one it was written in.
// Where text is cut: not at a no-break space, which a misreading may have made of a byte of a
// character's UTF-8 (Š is C5 A0).
bool IsAsciiSpace(char16_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// How sure a restored character must be: it reads this much better (in hundredths) than the
// next best in its word, or the place keeps U+FFFD.
constexpr long kSureOfByte = 200;

// The language that reads the text best.
int BestLanguage(std::u16string_view text)
{
    return static_cast<int>(TopLanguage(LanguageScores(text)));
}

// UTF-8 read as a charset that leaves some bytes undefined (Windows-1250 lacks 81 83 88 90 98)
// usually lost them: a converter dropped them or wrote '?' or U+FFFD in their place, so that the
// second byte of ň (C5 88) is gone after its Ĺ. Undone, each such place gets the byte, of those
// the charset leaves undefined, whose character reads best in its word; where none reads clearly
// best, it keeps U+FFFD and counts in `unrestored`. nullopt where the text cannot have come from
// this misreading, lossy or not.
std::optional<UnicodeString> UndoLossyUtf8(const UnicodeString &text, Charset read,
                                           size_t &unrestored)
{
    constexpr int kHole = -1;
    const SingleByte &table = TableOf(read);
    std::vector<int> bytes;
    bytes.reserve(text.size());
    for (const char16_t c : text) {
        if (c < 0x80)
            bytes.push_back(c);
        else if (c == 0xFFFD)
            bytes.push_back(kHole);
        else if (const unsigned char b = c < 0x2600 ? table.encode[c - 0x80] : 0; b != 0)
            bytes.push_back(b);
        else
            return std::nullopt;
    }
    struct Choice
    {
        size_t at; // in `out`
        std::vector<char16_t> options;
    };
    std::vector<Choice> choices;
    UnicodeString out;
    out.reserve(text.size());
    const auto continuation = [](int b) { return b >= 0x80 && b < 0xC0; };
    for (size_t i = 0; i < bytes.size();) {
        const int b = bytes[i];
        if (b == kHole) {
            out += u'\uFFFD';
            ++unrestored;
            ++i;
            continue;
        }
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        const size_t length = b >= 0xC2 && b < 0xE0   ? 2
                              : b >= 0xE0 && b < 0xF0 ? 3
                              : b >= 0xF0 && b < 0xF5 ? 4
                                                      : 0;
        if (length == 0)
            return std::nullopt; // a byte no misreading of UTF-8 leaves alone
        std::string sequence(1, static_cast<char>(b));
        size_t missing = length, next = i + 1, gap = 0;
        for (size_t k = 1; k < length; ++k) {
            const int c = next < bytes.size() ? bytes[next] : 0;
            if (next < bytes.size() && continuation(c)) {
                sequence += static_cast<char>(c);
                ++next;
                --missing;
                continue;
            }
            gap = sequence.size();
            if (next < bytes.size() && (c == kHole || c == '?'))
                ++next; // written in place of the lost byte
            sequence += '\0';
        }
        --missing; // the lead byte
        i = next;
        if (missing == 0) {
            std::optional<UnicodeString> decoded = Utf8ToUtf16(sequence);
            if (!decoded)
                return std::nullopt;
            out += *decoded;
            continue;
        }
        if (missing > 1)
            return std::nullopt; // more than a byte lost: no misreading of this kind
        Choice choice{out.size(), {}};
        {
            for (int lost = 0x80; lost < 0xC0; ++lost) {
                if (!table.undefined[static_cast<size_t>(lost)])
                    continue;
                sequence[gap] = static_cast<char>(lost);
                if (std::optional<UnicodeString> decoded = Utf8ToUtf16(sequence);
                    decoded && decoded->size() == 1)
                    choice.options.push_back(decoded->front());
            }
        }
        out += u'\uFFFD';
        if (choice.options.empty())
            ++unrestored;
        else
            choices.push_back(std::move(choice));
    }
    if (choices.empty())
        return out;
    // Each place gets what reads best in its word, in the language of the text.
    const int language = BestLanguage(out);
    for (const Choice &choice : choices) {
        size_t from = choice.at, to = choice.at + 1;
        while (from > 0 && !IsAsciiSpace(out[from - 1]))
            --from;
        while (to < out.size() && !IsAsciiSpace(out[to]))
            ++to;
        std::u16string word(std::u16string_view(out).substr(from, to - from));
        long best = std::numeric_limits<long>::min(), second = best;
        char16_t chosen = 0;
        for (const char16_t option : choice.options) {
            word[choice.at - from] = option;
            const long score = LanguageScore(word, language);
            if (score > best) {
                second = best;
                best = score;
                chosen = option;
            } else {
                second = std::max(second, score);
            }
        }
        if (best - second >= kSureOfByte)
            out[choice.at] = chosen;
        else
            ++unrestored;
    }
    return out;
}

std::optional<UnicodeString> Undo(const UnicodeString &text, Misreading misreading,
                                  size_t &unrestored)
{
    std::string bytes;
    UnicodeString before;
    if (Encode(text, misreading.read, bytes) && Decode(bytes, misreading.written, before))
        return before;
    if (misreading.written == Charset::Utf8 && misreading.read != Charset::Utf8)
        return UndoLossyUtf8(text, misreading.read, unrestored);
    return std::nullopt;
}

constexpr std::array<Charset, 6> kWritten = {Charset::Utf8,      Charset::Windows1250,
                                             Charset::Iso8859_2, Charset::Cp852,
                                             Charset::Kamenicky, Charset::MacCe};
constexpr std::array<Charset, 9> kRead = {
    Charset::Utf8,  Charset::Windows1250, Charset::Iso8859_2, Charset::Cp852, Charset::Kamenicky,
    Charset::MacCe, Charset::Windows1252, Charset::Iso8859_1, Charset::Cp437};

// Whether the text has past ASCII only what German has, where German has it: ß after a vowel,
// a capital umlaut starting a word or in capitals. A Czech text misread as CP852 has ß and Ü
// too, but in the middle of words ("zprßvy", "vÜechny", "VÜechny").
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
        if (c == u'ß' && vowels.find(before) == std::u16string_view::npos)
            return false;
        const char16_t after = i + 1 < text.size() ? text[i + 1] : u' ';
        const auto small = [](char16_t s) {
            return (s >= 'a' && s <= 'z') || kGermanSmall.find(s) != std::u16string_view::npos;
        };
        const bool letterBefore = small(before) || (before >= 'A' && before <= 'Z');
        // Neither after a small letter nor between a letter and a small one ("VÜechny").
        if ((c == u'Ä' || c == u'Ö' || c == u'Ü')
            && (small(before) || (letterBefore && small(after))))
            return false;
        umlauts = true;
    }
    return umlauts;
}

// Text of these languages reads at 2.5 to 3.5 (natural logarithm) a character in the language
// that reads it best; a misread text at 5 or worse, and so does one "repaired" into another
// misreading (text that lost bytes when it was misread: "Ĺ˝luĹĄouÄŤkĂ˝ kĹŻĹ").
constexpr long kWellRead = -450;

bool ReadsWell(std::u16string_view words)
{
    return BestLanguageScore(words) >= kWellRead * static_cast<long>(words.size() + 1);
}

bool HasNonAscii(std::u16string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x80; });
}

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

// Where the text is long, the doctor reads the words that hold characters past ASCII (where
// misreadings show), up to this many code units.
constexpr size_t kSample = 4096;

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

// Gains are in hundredths of the model's log-likelihood: a repair must make the text more
// Czech by this much, and a second misreading must earn its place by this much more.
constexpr long kLeastGain = 300;
constexpr long kSecondStep = 300;
constexpr long kUtf8Likelier = 400;

constexpr long kNoGain = std::numeric_limits<long>::min();

// How well the Czech fortunes know the words of the text that hold letters past ASCII (its
// words between ASCII characters other than letters, as in "výkon_doplňky.txt").
long KnownWordsWeight(std::u16string_view text)
{
    long weight = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        bool past = false;
        for (; end < text.size() && (text[end] >= 0x80 || IsLetterClass(CharClass(text[end])));
             ++end)
            past = past || text[end] >= 0x80;
        if (past)
            weight += CzechWordWeight(text.substr(start, end - start));
        start = end + 1;
    }
    return weight;
}

// How the words a repair changes are known to the Czech fortunes, before and after: the
// sum of what each gains (CzechWordWeight), and whether every one was a word they do not hold
// made into one they hold.
struct KnownWords
{
    KnownWords(std::u16string_view seen, std::u16string_view repaired)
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
    long gain = 0;
    bool allMadeKnown = true;
    size_t changed = 0;

    // Whether the words alone show the repair right: every word it changes, one that cannot be
    // Czech, made into one the fortunes hold ("z\u00A0pis" into "zápis"). Most repairs fail at
    // the first word they change.
    static bool Tell(std::u16string_view seen, std::u16string_view repaired)
    {
        bool tells = true;
        size_t changed = 0;
        ForEachWordPair(seen, repaired, [&](std::u16string_view word, std::u16string_view other) {
            if (!tells || word == other)
                return;
            ++changed;
            tells = std::any_of(
                        word.begin(), word.end(),
                        [](char16_t c) { return c >= 0x80 && !IsCzechLetterClass(CharClass(c)); })
                    && CzechWordWeight(other) != 0 && CzechWordWeight(word) == 0;
        });
        return tells && changed > 0;
    }
};

// How much better a repair reads than the text as it stands.
class Judge
{
public:
    explicit Judge(std::u16string_view seen) : m_seen(seen) {}

    // kNoGain where the repair is not clearly better: it must read more Czech, and read
    // better in the language that reads it best than the text as it stands in its own, judged
    // by the words where a misreading shows (the rest may be English, in a manual page), and
    // read well itself; a second misreading must earn its place. The gain ranks repairs.
    long Gain(std::u16string_view repaired, const std::vector<Misreading> &chain) const
    {
        // A repair never leaves more odd characters than it found.
        if (m_odd < 0)
            m_odd = Odd(m_seen);
        const bool byteForByte =
            std::none_of(chain.begin(), chain.end(),
                         [](const Misreading &step) { return step.written == Charset::Utf8; });
        if (repaired == m_seen || Odd(repaired) > m_odd || Foreign(repaired) > Foreign()
            || (byteForByte && SignsPast(repaired) > SignsPast())
            || (SeenQuotesPaired() && !QuotesPaired(repaired))
            || LowQuotesOpen(repaired) > SeenLowQuotesOpen())
            return kNoGain;
        if (m_base == kUnasked)
            m_base = Score(m_seen);
        const long steps = static_cast<long>(chain.size() - 1) * kSecondStep;
        const long gain = Score(repaired) - m_base - steps;
        if (LettersAlone(m_seen, repaired) || NumberSignsAlone(m_seen, repaired))
            return kNoGain;
        // Or else one misreading, and the words tell it: words of no other language made into
        // words of Czech (Polish "także" is no misread "takže"), or a neighbour's word that reads
        // a little more Czech repaired and far better in its own language ("Ăłrdenes").
        bool clearGain = gain >= kLeastGain;
        if (!clearGain && chain.size() > 1)
            return kNoGain;
        const bool wordsKnown = !clearGain && KnownWords::Tell(m_seen, repaired);
        if (!clearGain && !wordsKnown && gain <= 0)
            return kNoGain;
        const ChangedWords changed(m_seen, repaired);
        if (!clearGain && !wordsKnown) {
            if (BestLanguageScore(changed.repaired) - BestLanguageScore(changed.seen)
                < 2 * kLeastGain)
                return kNoGain;
            clearGain = true;
        }
        const auto wordsTell = [&] {
            return chain.size() == 1 && (!clearGain || KnownWords::Tell(m_seen, repaired))
                   && (!ReadsWell(changed.seen)
                       || static_cast<size_t>(BestLanguage(changed.seen)) <= kSlovakLanguage);
        };
        if (!clearGain && !wordsTell())
            return kNoGain;
        const long languageGain =
            BestLanguageScore(changed.repaired) - BestLanguageScore(changed.seen) - steps;
        // Where a few letters changed among words of ASCII, those words tell the language too.
        const long wholeGain = BestLanguageScore(repaired) - BestLanguageScore(m_seen) - steps;
        if (!ReadsWell(changed.repaired)
            || (std::max(languageGain, wholeGain) < kLeastGain && !wordsTell()))
            return kNoGain;
        // Nor may the whole read worse, however Czech its changed words look (French
        // "polynôme" is no misread "polynůme", Italian "menù" no "mený"), unless a little
        // worse, into words the Czech fortunes hold (technical words that read as French
        // around "možné").
        const long known = KnownWords(m_seen, repaired).gain;
        if (wholeGain + steps < (known > 0 ? -kLeastGain : 0))
            return kNoGain;
        // Of misreadings that explain a text alike, UTF-8 misread is by far the commonest; of
        // repairs that read alike, the one into words the Czech fortunes hold more ("vždy", not
        // "vědy").
        const long likely = chain.front().written == Charset::Utf8 ? kUtf8Likelier : 0;
        return gain + std::max(languageGain, wholeGain) + likely + known;
    }

    // For a text of Czech letters alone, which the models cannot tell from its misreading
    // ("věkon" for "výkon"): one misreading undone, every word it changes made from one the
    // Czech fortunes do not hold into one they hold.
    long WordsGain(std::u16string_view repaired, const std::vector<Misreading> &chain) const
    {
        if (chain.size() > 1 || repaired == m_seen || Foreign(repaired) > Foreign()
            || LettersAlone(m_seen, repaired) || NumberSignsAlone(m_seen, repaired))
            return kNoGain;
        const KnownWords known(m_seen, repaired);
        if (!known.allMadeKnown || known.changed == 0)
            return kNoGain;
        const ChangedWords changed(m_seen, repaired);
        if (!ReadsWell(changed.repaired))
            return kNoGain;
        return known.gain;
    }

    // Whether the repair reads at least as well, in the language that reads each best.
    bool NoWorse(std::u16string_view repaired) const
    {
        const ChangedWords changed(m_seen, repaired);
        return BestLanguageScore(changed.repaired) >= BestLanguageScore(changed.seen);
    }

private:
    static long Odd(std::u16string_view text)
    {
        return std::count_if(text.begin(), text.end(),
                             [](char16_t c) { return CharClass(c) == czech::kOtherClass; });
    }

    // Whether all the repair changes is letters standing alone, each read as another: that
    // tells nothing (a table of characters, "ą" by its name), and no Czech word is one letter
    // past ASCII. UTF-8 misread shows in two ("Ă\u00A0" for French "à").
    static bool LettersAlone(std::u16string_view seen, std::u16string_view repaired)
    {
        bool alone = true;
        ForEachWordPair(seen, repaired, [&](std::u16string_view word, std::u16string_view other) {
            alone = alone && (word == other || (word.size() == 1 && other.size() == 1));
        });
        return alone;
    }

    // Whether all the repair changes is words with a number sign where it stands ("5 m³",
    // "x²"): Czech misread so ("mě" in Kamenický read as CP852) has other words changed too.
    static bool NumberSignsAlone(std::u16string_view seen, std::u16string_view repaired)
    {
        const auto letter = [](char16_t c) { return IsLetterClass(CharClass(c)); };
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

    // Signs past ASCII: a repair between code pages of a byte a character makes letters of
    // them, never signs of letters ("également à" is no misread "‚galement …"); UTF-8 read
    // as one makes letters of signs ("Âť" of "»").
    static long SignsPast(std::u16string_view text)
    {
        return std::count_if(text.begin(), text.end(),
                             [](char16_t c) { return c >= 0x80 && !IsLetterClass(CharClass(c)); });
    }
    long SignsPast() const
    {
        if (m_signs < 0)
            m_signs = SignsPast(m_seen);
        return m_signs;
    }

    // Whether the text's guillemets or low-high quotes pair up: text written so ("»private«,
    // »vepa«") was not misread, or not into quotes that pair.
    static bool QuotesPaired(std::u16string_view text)
    {
        const auto paired = [&](char16_t open, char16_t close) {
            const auto opened = std::count(text.begin(), text.end(), open);
            return opened > 0 && opened == std::count(text.begin(), text.end(), close);
        };
        return paired(u'»', u'«') || paired(u'„', u'“');
    }
    // Low quotes that no high one closes: a repair opens none ("Írta és", Hungarian, is no
    // misread "Örta ‚s").
    static long LowQuotesOpen(std::u16string_view text)
    {
        const auto count = [&](std::u16string_view of) {
            return std::count_if(text.begin(), text.end(), [&](char16_t c) {
                return of.find(c) != std::u16string_view::npos;
            });
        };
        return std::max<long>(0, count(u"„") - count(u"“”"))
               + std::max<long>(0, count(u"‚") - count(u"‘’"));
    }

    long SeenLowQuotesOpen() const
    {
        if (m_lowOpen < 0)
            m_lowOpen = LowQuotesOpen(m_seen);
        return m_lowOpen;
    }

    bool SeenQuotesPaired() const
    {
        if (m_quotes < 0)
            m_quotes = QuotesPaired(m_seen) ? 1 : 0;
        return m_quotes == 1;
    }

    // Latin letters none of the languages write ("ƈrdenes" is no repair of "Ăłrdenes", where
    // "órdenes" is): a repair brings none that the text did not have. Other scripts are left
    // to the models (a Russian name in a Czech text).
    static long Foreign(std::u16string_view text)
    {
        return std::count_if(text.begin(), text.end(), [](char16_t c) {
            return c < std::size(languages::kLanguageClassOf)
                   && languages::kLanguageClassOf[c] == languages::kOtherLetterClass;
        });
    }
    long Foreign() const
    {
        if (m_foreign < 0)
            m_foreign = Foreign(m_seen);
        return m_foreign;
    }

    std::u16string_view m_seen;
    // How Czech the text reads as it stands, and its odd characters: asked for once, if at all
    // (plain numbers: GCC 12 warns of optionals here that cannot be unset when read).
    static constexpr long kUnasked = std::numeric_limits<long>::min();
    mutable long m_base = kUnasked;
    mutable long m_odd = -1;
    mutable long m_foreign = -1;
    mutable int m_quotes = -1;
    mutable long m_signs = -1;
    mutable long m_lowOpen = -1;
};

// A line of text and the break that ends it (none for the last).
struct Line
{
    std::u16string_view text;
    std::u16string_view lineBreak;
};

template <class Each>
void ForEachLine(std::u16string_view text, Each each)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        const size_t next = end == std::u16string_view::npos ? text.size() : end + 1;
        end = end == std::u16string_view::npos ? text.size() : end;
        if (end > start && text[end - 1] == u'\r')
            --end;
        each(Line{text.substr(start, end - start), text.substr(end, next - end)});
        start = next;
    }
}

// Whether all the text has past ASCII is signs, each where signs stand ("20 m²", "± 5 %",
// "20 °C", "x²+y²"): apart from words, or a number sign after a letter or a digit ("m²s"). A
// misreading of Czech leaves letters, or signs in words ("Kdy§", "z\u00A0pis", "²ídícího").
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
        const bool inPlace = IsNumberSign(c)
                                 ? !letter(after) || NumberSignAfterWord(before)
                                 : !letter(before) && !(letter(after) && IsLower(after));
        if (!inPlace)
            return false;
    }
    return true;
}

// Lines of the sample that a plan learns from, at most.
constexpr size_t kPlanLines = 32;

} // namespace

const char *IconvName(Charset charset)
{
    switch (charset) {
    case Charset::Utf8:
        return "UTF-8";
    case Charset::Windows1250:
        return "CP1250";
    case Charset::Iso8859_2:
        return "ISO-8859-2";
    case Charset::Cp852:
        return "CP852";
    case Charset::Kamenicky:
        return "KEYBCS2";
    case Charset::MacCe:
        return "MAC-CENTRALEUROPE";
    case Charset::Windows1252:
        return "CP1252";
    case Charset::Iso8859_1:
        return "ISO-8859-1";
    case Charset::Cp437:
        return "CP437";
    }
    return "";
}

UnicodeString CharsetLabel(Charset charset)
{
    static constexpr std::array<std::u16string_view, 9> labels = {
        u"UTF-8",  u"Windows-1250", u"ISO 8859-2", u"CP852", u"Kamenický",
        u"Mac CE", u"Windows-1252", u"ISO 8859-1", u"CP437"};
    return UnicodeString(labels[static_cast<size_t>(charset)]);
}

UnicodeString ChainInWords(const std::vector<Misreading> &chain)
{
    UnicodeString words;
    for (const Misreading &step : chain) {
        if (!words.empty())
            words += u", pak ";
        ((words += CharsetLabel(step.written)) += u" čtené jako ") += CharsetLabel(step.read);
    }
    return words;
}

CharsetGuess GuessCharset(std::string_view bytes)
{
    // A long text is judged by its first quarter MiB, cut where a character starts.
    constexpr size_t kJudged = size_t{256} * 1024;
    if (bytes.size() > kJudged) {
        size_t end = kJudged;
        while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
            --end;
        bytes = bytes.substr(0, end);
    }
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) == 0; }))
        return {};
    struct Reading
    {
        Charset charset;
        UnicodeString text;
        long score;
    };
    std::vector<Reading> readings;
    for (const Charset charset : kWritten) {
        UnicodeString text;
        if (Decode(bytes, charset, text)) {
            // The words, known or not, tell most where the text is short.
            const long score =
                Score(text) + KnownWordsWeight(std::u16string_view(text).substr(0, kSample));
            readings.push_back({charset, std::move(text), score});
        }
    }
    // The first of the best: where two charsets read the bytes alike, the more common one.
    const auto best =
        std::max_element(readings.begin(), readings.end(),
                         [](const Reading &a, const Reading &b) { return a.score < b.score; });
    // Where every reading is alike, no rival: the margin is as wide as any.
    constexpr long kNoRival = 100000;
    long second = best->score - kNoRival;
    for (const Reading &reading : readings)
        if (&reading != &*best && reading.text != best->text)
            second = std::max(second, reading.score);
    size_t past = 0, czechPast = 0, letters = 0;
    for (const char16_t c : best->text) {
        letters += IsLetterClass(CharClass(c)) ? 1 : 0;
        if (c < 0x80)
            continue;
        ++past;
        const int k = CharClass(c);
        czechPast += IsCzechLetterClass(k) || k == czech::kTypographyClass ? 1 : 0;
    }
    CharsetGuess guess;
    guess.charset = best->charset;
    const double margin = static_cast<double>(best->score - second) / 100;
    guess.confidence = 1 - std::exp(-margin);
    if (2 * czechPast < past)
        guess.answer = CharsetGuess::Answer::NotCzech;
    else if (margin < 0.5 || letters < 4) // not even a word
        guess.answer = CharsetGuess::Answer::TooShort;
    else
        guess.answer = CharsetGuess::Answer::Found;
    return guess;
}

std::optional<Charset> TellSingleByte(std::string_view bytes)
{
    const CharsetGuess czech = GuessCharset(bytes);
    // Each reading is judged in the language that reads it best, by its words past ASCII.
    constexpr size_t kJudged = size_t{64} << 10;
    const std::string_view judged = bytes.substr(0, kJudged);
    constexpr std::array<Charset, 6> kCharsets = {Charset::Windows1250, Charset::Iso8859_2,
                                                  Charset::Cp852,       Charset::Kamenicky,
                                                  Charset::MacCe,       Charset::Windows1252};
    struct Reading
    {
        Charset charset;
        UnicodeString text;
        std::u16string words;
        long score;
        mutable std::optional<LanguageSums> whole; // the whole text, in each language

        const LanguageSums &Whole() const
        {
            if (!whole)
                whole = LanguageScores(text, Signs::NotInWords);
            return *whole;
        }
    };
    std::vector<Reading> readings;
    for (const Charset charset : kCharsets) {
        UnicodeString text = DecodeSingleByte(judged, charset);
        ChangedWords words(text, text);
        const long score = BestLanguageScore(words.seen, Signs::NotInWords);
        readings.push_back({charset, std::move(text), std::move(words.seen), score, {}});
    }
    const auto best =
        std::max_element(readings.begin(), readings.end(),
                         [](const Reading &a, const Reading &b) { return a.score < b.score; });
    auto chosen = best;
    // A text that tells its language by itself: words of ASCII letters around what differs,
    // punctuation after them or not ("Camilo José Cela."; a file name does not).
    constexpr size_t kTellingWords = 2;
    size_t asciiWords = 0;
    ForEachWordPair(judged, judged, [&](std::string_view word, std::string_view) {
        const auto letter = [](char b) { return b > 0 && IsLetterClass(CharClass(char16_t(b))); };
        while (!word.empty()
               && std::string_view(",.;:!?)\"'").find(word.back()) != std::string_view::npos)
            word.remove_suffix(1);
        asciiWords += word.size() > 1 && std::all_of(word.begin(), word.end(), letter) ? 1 : 0;
    });
    const bool telling = asciiWords >= kTellingWords;
    if (czech.answer == CharsetGuess::Answer::Found) {
        const auto own = std::find_if(readings.begin(), readings.end(),
                                      [&](const Reading &r) { return r.charset == czech.charset; });
        // Unless the words past ASCII read clearly better otherwise, or the whole text reads
        // clearly better in another language than it does in Czech (Spanish "el ánimo", where
        // Mac CE reads "el Šnimo").
        if (own != readings.end() && best->score - own->score < kLeastGain) {
            bool otherLanguage = false;
            if (telling && own != best) {
                const long ownCzech =
                    std::max(own->Whole()[kCzechLanguage], own->Whole()[kSlovakLanguage]);
                otherLanguage = TopLanguage(best->Whole()) > kSlovakLanguage
                                && TopScore(best->Whole()) - ownCzech >= kLeastGain;
            }
            chosen = otherLanguage ? best : own;
            // Or a reading of letters the languages write that the whole text's own language
            // reads clearly better than any reads Czech's ("sé un reloco", not Mac CE's
            // Slovak-looking "sť"; no "systΘm·" that reads as Turkish better than "systémů"
            // does as anything among technical words).
            if (telling && !otherLanguage) {
                const long ownTop = TopScore(own->Whole());
                const auto lettersOnly = [](std::u16string_view words) {
                    return std::all_of(words.begin(), words.end(), [](char16_t c) {
                        return c < 0x80
                               || (c < std::size(languages::kLanguageClassOf)
                                   && languages::kLanguageClassOf[c]
                                          >= languages::kFirstAsciiLetterClass);
                    });
                };
                for (auto r = readings.begin(); r != readings.end(); ++r) {
                    const long top = TopScore(r->Whole());
                    if (r->words != own->words && lettersOnly(r->words)
                        && TopLanguage(r->Whole()) > kSlovakLanguage && top - ownTop >= kLeastGain
                        && (chosen == own || top > TopScore(chosen->Whole())))
                        chosen = r;
                }
            }
        }
    } else {
        if (best->words.empty() || !ReadsWell(best->words))
            return std::nullopt;
        // The words past ASCII tell it clearly; or else the whole text, each reading judged in
        // the language the text is written in ("de gauche à droite", not Slovak "ŕ").
        const auto clearly = [&](auto score) {
            const auto top = std::max_element(
                readings.begin(), readings.end(),
                [&](const Reading &a, const Reading &b) { return score(a) < score(b); });
            long second = std::numeric_limits<long>::min();
            for (const Reading &reading : readings)
                if (reading.words != top->words)
                    second = std::max(second, score(reading));
            return score(*top) - second >= kLeastGain ? top : readings.end();
        };
        chosen = clearly([](const Reading &r) { return r.score; });
        if (chosen == readings.end() && telling) {
            const size_t language = TopLanguage(best->Whole());
            chosen = clearly([&](const Reading &r) { return r.Whole()[language]; });
        }
        // Nothing tells them apart clearly ("Aus Überzeugung", where Mac CE reads a quote,
        // "‹berzeugung"): West European text is written in Windows-1252 far more than in any
        // other, so where its reading reads best of all, in a language of its own, it is that.
        if (chosen == readings.end()) {
            const Reading &windows = readings.back();
            const long top = TopScore(windows.Whole());
            const bool best = std::all_of(readings.begin(), readings.end(), [&](const Reading &r) {
                return r.words == windows.words || TopScore(r.Whole()) < top;
            });
            if (TopLanguage(windows.Whole()) <= kSlovakLanguage || !best
                || !ReadsWell(windows.words))
                return std::nullopt;
            chosen = readings.end() - 1;
        }
    }
    // Where Windows-1252 reads it alike (German umlauts, French é), the language tells which
    // it was written in.
    const std::string_view language =
        languages::kLanguageNames[telling ? TopLanguage(chosen->Whole())
                                          : static_cast<size_t>(BestLanguage(chosen->words))];
    constexpr std::array<std::string_view, 10> kWestEuropean = {"de", "fr", "es", "en", "it",
                                                                "pt", "sv", "da", "nl", "fi"};
    const bool westEuropean =
        std::find(kWestEuropean.begin(), kWestEuropean.end(), language) != kWestEuropean.end();
    if (westEuropean && readings.back().words == chosen->words)
        return Charset::Windows1252;
    return chosen->charset;
}

bool LooksMisread(const UnicodeString &seen)
{
    const std::u16string sample = Sample(seen);
    const ChangedWords words(sample, sample);
    return !words.seen.empty() && !ReadsWell(words.seen);
}

UnicodeString DecodeSingleByte(std::string_view bytes, Charset charset)
{
    UnicodeString text;
    if (charset != Charset::Utf8)
        Decode(bytes, charset, text);
    return text;
}

std::optional<UnicodeString>
UndoMisreadings(UnicodeString seen, const std::vector<Misreading> &chain, size_t *unrestored)
{
    size_t lost = 0;
    std::optional<UnicodeString> text(std::move(seen));
    for (auto step = chain.rbegin(); step != chain.rend() && text; ++step)
        text = Undo(*text, *step, lost);
    if (unrestored)
        *unrestored += lost;
    return text;
}

std::vector<EncodingRepair> RepairEncoding(const UnicodeString &seen, size_t most)
{
    const std::u16string sample = Sample(seen);
    if (!HasNonAscii(sample) || SignsInPlace(sample))
        return {};
    // The model knows Czech alone: German text is left to be German.
    if (LooksGerman(sample))
        return {};
    // Nor does a text of Czech letters look misread to the models: a misreading leaves other
    // characters, or capitals after small letters ("systÚmu", "takÚ": CP1250's é read as
    // CP852). Such a text is repaired only where the words tell (WordsGain).
    const auto czech = [](char16_t c) { return c < 0x80 || IsCzechLetterClass(CharClass(c)); };
    const auto capitalAfterSmall = [](char16_t before, char16_t c) {
        return IsLower(before) && IsUpperPastAscii(c);
    };
    const bool czechLetters =
        std::all_of(sample.begin(), sample.end(), czech)
        && std::adjacent_find(sample.begin(), sample.end(), capitalAfterSmall) == sample.end();
    struct Candidate
    {
        std::vector<Misreading> chain;
        UnicodeString text;
        long gain;
        size_t unrestored; // places a misreading lost that the repair leaves U+FFFD
    };
    std::vector<Candidate> found;
    const Judge judge(sample);
    const auto consider = [&](std::vector<Misreading> chain, UnicodeString text,
                              size_t unrestored) {
        const long gain = czechLetters ? judge.WordsGain(text, chain) : judge.Gain(text, chain);
        if (gain != kNoGain)
            found.push_back({std::move(chain), std::move(text), gain, unrestored});
    };
    for (const Charset read : kRead) {
        for (const Charset written : kWritten) {
            if (read == written)
                continue;
            // The last misreading is undone first.
            size_t lostOnce = 0;
            const std::optional<UnicodeString> once = Undo(sample, {written, read}, lostOnce);
            if (!once || *once == sample)
                continue;
            consider({{written, read}}, *once, lostOnce);
            if (!HasNonAscii(*once))
                continue;
            for (const Charset firstRead : kRead) {
                for (const Charset firstWritten : kWritten) {
                    if (firstRead == firstWritten)
                        continue;
                    size_t lost = lostOnce;
                    if (std::optional<UnicodeString> twice =
                            Undo(*once, {firstWritten, firstRead}, lost))
                        consider({{firstWritten, firstRead}, {written, read}}, std::move(*twice),
                                 lost);
                }
            }
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate &a, const Candidate &b) { return a.gain > b.gain; });
    // How the text starts, cut at a space: what the repairs are told apart by.
    constexpr size_t kStart = 256;
    std::u16string_view head(seen);
    if (head.size() > kStart) {
        size_t cut = kStart;
        while (cut > 0 && !IsAsciiSpace(head[cut]))
            --cut;
        head = head.substr(0, cut > 0 ? cut : kStart);
    }
    std::vector<EncodingRepair> repairs;
    std::vector<const UnicodeString *> kept; // the sample as each repair reads it
    for (const Candidate &candidate : found) {
        // Others are offered where they explain the text nearly as well as the best.
        if (repairs.size() >= most || 2 * candidate.gain < found.front().gain)
            break;
        // Chains that read the sample alike are one.
        if (std::any_of(kept.begin(), kept.end(),
                        [&](const UnicodeString *text) { return *text == candidate.text; }))
            continue;
        std::optional<UnicodeString> start = UndoMisreadings(UnicodeString(head), candidate.chain);
        if (!start)
            continue;
        kept.push_back(&candidate.text);
        repairs.push_back({candidate.chain, std::move(*start), candidate.unrestored});
    }
    return repairs;
}

RepairPlan PlanRepair(const UnicodeString &sample)
{
    RepairPlan plan;
    if (std::vector<EncodingRepair> repairs = RepairEncoding(sample, 1); !repairs.empty()) {
        plan.chains.push_back(std::move(repairs.front().chain));
        plan.whole = true;
        return plan;
    }
    // Misread in part: the chains that the lines which look misread need, most needed first.
    std::vector<std::pair<std::vector<Misreading>, size_t>> votes;
    size_t asked = 0;
    ForEachLine(sample, [&](const Line &line) {
        if (asked >= kPlanLines || !HasNonAscii(line.text))
            return;
        const UnicodeString text(line.text);
        if (!LooksMisread(text))
            return;
        ++asked;
        std::vector<EncodingRepair> repairs = RepairEncoding(text, 1);
        if (repairs.empty())
            return;
        const auto same = [&](const auto &vote) { return vote.first == repairs.front().chain; };
        if (auto vote = std::find_if(votes.begin(), votes.end(), same); vote != votes.end())
            ++vote->second;
        else
            votes.emplace_back(std::move(repairs.front().chain), 1);
    });
    std::stable_sort(votes.begin(), votes.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    for (auto &vote : votes)
        plan.chains.push_back(std::move(vote.first));
    return plan;
}

void RepairLines(std::u16string_view text, const RepairPlan &plan, RepairedLines &into)
{
    into.text.reserve(into.text.size() + text.size());
    ForEachLine(text, [&](const Line &line) {
        if (!HasNonAscii(line.text)) {
            (into.text += line.text) += line.lineBreak;
            return;
        }
        ++into.lines;
        const Judge judge(line.text);
        for (const std::vector<Misreading> &chain : plan.chains) {
            size_t lost = 0;
            const std::optional<UnicodeString> undone =
                UndoMisreadings(UnicodeString(line.text), chain, &lost);
            if (!undone || *undone == line.text)
                continue;
            // In a text misread whole, a line that undoes into UTF-8 (but for bytes lost) was
            // misread: the bytes of text in a code page hardly ever make UTF-8.
            const bool fromUtf8 = chain.front().written == Charset::Utf8;
            if (plan.whole ? !fromUtf8 && !judge.NoWorse(*undone)
                                 && !KnownWords(line.text, *undone).allMadeKnown
                           : judge.Gain(*undone, chain) == kNoGain)
                continue;
            (into.text += *undone) += line.lineBreak;
            ++into.changed;
            into.unrestored += lost;
            if (into.chain.empty())
                into.chain = chain;
            return;
        }
        (into.text += line.text) += line.lineBreak;
    });
}

bool RepairToUtf8(std::u16string_view text, const RepairPlan &plan, RepairedLines &into,
                  std::string &utf8)
{
    if (!plan.whole || plan.chains.size() != 1 || plan.chains.front().size() != 1)
        return false;
    const Misreading step = plan.chains.front().front();
    if (step.written != Charset::Utf8 || step.read == Charset::Utf8)
        return false;
    utf8.clear();
    utf8.reserve(text.size() + text.size() / 4);
    std::string bytes;
    RepairedLines other; // lines that do not undo straight into UTF-8 (bytes were lost)
    ForEachLine(text, [&](const Line &line) {
        const std::u16string_view withBreak(line.text.data(),
                                            line.text.size() + line.lineBreak.size());
        if (Encode(withBreak, step.read, bytes) && IsUtf8(bytes)) {
            utf8 += bytes;
            // A character past ASCII became a byte of a longer UTF-8 sequence: the line changed.
            if (HasNonAscii(line.text)) {
                ++into.lines;
                ++into.changed;
                if (into.chain.empty())
                    into.chain = plan.chains.front();
            }
            return;
        }
        other.text.clear();
        RepairLines(withBreak, plan, other);
        utf8 += Utf16ToUtf8(other.text);
    });
    into.lines += other.lines;
    into.changed += other.changed;
    into.unrestored += other.unrestored;
    if (into.chain.empty())
        into.chain = other.chain;
    return true;
}
