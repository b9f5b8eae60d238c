#include "CharacterSearch.h"

#include "CodeInspector.h"
#include "CodeNames.h"
#include "CodePages.h"
#include "TextCodec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace {

// How closely a name matches (higher first): the whole query equal to the whole name, then for
// each word of the query, a word of the name equal to it, starting with it, or starting with
// its stem (a Czech word as it is declined: "háček" in "s háčkem", "čárka" in "s čárkou").
constexpr int kWholeName = 1000;
constexpr int kSameWord = 10;
constexpr int kStemSame = 7;
constexpr int kWordStart = 5;
constexpr int kStemStart = 3;

// Lower case without marks, so that "hacek" finds "háček" and "CARON" finds "caron": each
// letter of the tables as its base letter, which its Unicode name tells ("LATIN SMALL LETTER
// C WITH CARON" is c).
char16_t Folded(char16_t unit)
{
    if (unit >= u'A' && unit <= u'Z')
        return static_cast<char16_t>(unit - u'A' + u'a');
    if (unit < 0x80)
        return unit;
    const CodeName *name = CodeNameOf(unit);
    if (!name)
        return unit;
    const std::string english = name->name;
    for (const char *kind : {"LATIN SMALL LETTER ", "LATIN CAPITAL LETTER "}) {
        const std::string prefix = kind;
        if (english.compare(0, prefix.size(), prefix) == 0 && english.size() > prefix.size()
            && (english.size() == prefix.size() + 1 || english[prefix.size() + 1] == ' '))
            return static_cast<char16_t>(std::tolower(english[prefix.size()]));
    }
    return unit;
}

// Lower case, marks kept: Latin-1's capitals are 0x20 before their small letters, Latin
// Extended-A's one before.
char16_t Lower(char16_t unit)
{
    if ((unit >= u'A' && unit <= u'Z') || (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7))
        return static_cast<char16_t>(unit + 0x20);
    const bool evenCapital = (unit >= 0x100 && unit <= 0x137) || (unit >= 0x14A && unit <= 0x177);
    const bool oddCapital = (unit >= 0x139 && unit <= 0x148) || (unit >= 0x179 && unit <= 0x17E);
    if ((evenCapital && unit % 2 == 0) || (oddCapital && unit % 2 == 1))
        return static_cast<char16_t>(unit + 1);
    return unit;
}

// The words of a name or a query, folded without marks, or (marks kept) in lower case.
std::vector<UnicodeString> Words(const UnicodeString &text, bool fold = true)
{
    std::vector<UnicodeString> words(1);
    for (const char16_t unit : text) {
        if (unit == u' ' || unit == u'-' || unit == u',') {
            if (!words.back().empty())
                words.emplace_back();
        } else {
            words.back() += fold ? Folded(unit) : Lower(unit);
        }
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

bool StartsWith(const UnicodeString &word, const UnicodeString &start)
{
    return word.size() >= start.size() && word.compare(0, start.size(), start) == 0;
}

bool EndsWith(const UnicodeString &word, std::u16string_view end)
{
    return word.size() >= end.size()
           && word.compare(word.size() - end.size(), end.size(), end) == 0;
}

// The part a Czech word keeps as it is declined, of a word folded without marks: the case ending
// taken off as the light stemmer of Dolamic and Savoy takes it ("paragrafem", "uvozovkami",
// "zavináčem"), then the e that drops before a last consonant ("háček", "háčkem"; "stupeň",
// "stupně").
UnicodeString Stem(UnicodeString word)
{
    static constexpr std::array<std::u16string_view, 3> kLong = {u"atech", u"etem", u"atum"};
    static constexpr std::array<std::u16string_view, 19> kThree = {
        u"ech", u"ich", u"eho", u"emi", u"emu", u"ete", u"eti", u"iho", u"imi", u"imu",
        u"ach", u"ata", u"aty", u"ych", u"ama", u"ami", u"ove", u"ovi", u"ymi"};
    static constexpr std::array<std::u16string_view, 11> kTwo = {
        u"em", u"es", u"im", u"um", u"at", u"am", u"os", u"us", u"ym", u"mi", u"ou"};
    const auto cut = [&word](const auto &endings, size_t longer) {
        if (word.size() <= longer)
            return false;
        for (const std::u16string_view end : endings)
            if (EndsWith(word, end)) {
                word.erase(word.size() - end.size());
                return true;
            }
        return false;
    };
    if (!cut(kLong, 6) && !cut(kThree, 5) && !cut(kTwo, 4) && word.size() > 3
        && UnicodeString(u"aeiouy").find(word.back()) != UnicodeString::npos)
        word.pop_back();
    if (word.size() >= 4 && word[word.size() - 2] == u'e'
        && UnicodeString(u"aeiouy").find(word.back()) == UnicodeString::npos)
        word.erase(word.size() - 2, 1);
    return word;
}

// The best match of the asked word among the name's words not matched yet, which it takes.
int WordScore(const UnicodeString &asked, const std::vector<UnicodeString> &words,
              std::vector<bool> &used)
{
    int best = 0;
    size_t taken = words.size();
    for (size_t i = 0; i < words.size() && best < kSameWord; ++i) {
        if (used[i])
            continue;
        int score = 0;
        if (words[i] == asked)
            score = kSameWord;
        else if (asked.size() <= 2) // a word of one or two letters ("s", "en") counts only whole
            continue;
        else if (StartsWith(words[i], asked))
            score = kWordStart;
        else if (asked.size() >= 4 && Stem(words[i]) == Stem(asked))
            score = kStemSame;
        else if (asked.size() >= 4 && StartsWith(words[i], Stem(asked)))
            score = kStemStart;
        if (score > best) {
            best = score;
            taken = i;
        }
    }
    if (taken < words.size())
        used[taken] = true;
    return best;
}

// The name's score for the query, given its words; 0 where a word of the query matches none of
// the name's.
int NameScore(const std::vector<UnicodeString> &asked, const std::vector<UnicodeString> &words)
{
    if (words.empty())
        return 0;
    if (words == asked)
        return kWholeName;
    std::vector<bool> used(words.size());
    int score = 0;
    for (const UnicodeString &word : asked) {
        const int one = WordScore(word, words, used);
        if (one == 0)
            return 0;
        score += one;
    }
    return score;
}

std::optional<char32_t> Number(const UnicodeString &digits, int base)
{
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    char32_t value = 0;
    for (const char16_t unit : digits) {
        int digit = -1;
        if (unit >= u'0' && unit <= u'9')
            digit = unit - u'0';
        else if (base == 16 && unit >= u'a' && unit <= u'f')
            digit = unit - u'a' + 10;
        else if (base == 16 && unit >= u'A' && unit <= u'F')
            digit = unit - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * static_cast<char32_t>(base) + static_cast<char32_t>(digit);
    }
    return value <= 0x10FFFF ? std::optional<char32_t>(value) : std::nullopt;
}

void Add(std::vector<char32_t> &found, char32_t codePoint)
{
    if (std::find(found.begin(), found.end(), codePoint) == found.end())
        found.push_back(codePoint);
}

// A code as a code point, which is the table's own character (232 is è), then as that byte in
// each code page (where it is one).
void AddCode(std::vector<char32_t> &found, char32_t value, bool byte)
{
    Add(found, value);
    if (byte && value <= 0xFF)
        for (const CodePage &page : CzechCodePages())
            if (const char16_t unit = page.units[value]; unit != kUndefinedByte)
                Add(found, unit);
}

// What the query asks for by code or by the character itself, in that order.
std::vector<char32_t> ByCode(const UnicodeString &query)
{
    std::vector<char32_t> found;
    const auto tail = [&query](size_t from, size_t end) {
        return query.substr(from, query.size() - from - end);
    };
    const bool reference = query.size() > 2 && query.front() == u'&' && query.back() == u';';
    if (query.size() > 2 && (query[0] == u'U' || query[0] == u'u') && query[1] == u'+') {
        if (const auto value = Number(tail(2, 0), 16))
            Add(found, *value);
    } else if (query.size() > 2 && query[0] == u'0' && (query[1] == u'x' || query[1] == u'X')) {
        if (const auto value = Number(tail(2, 0), 16))
            AddCode(found, *value, true);
    } else if (reference && query.size() > 4 && query[1] == u'#'
               && (query[2] == u'x' || query[2] == u'X')) {
        if (const auto value = Number(tail(3, 1), 16))
            Add(found, *value);
    } else if (reference && query[1] == u'#') {
        if (const auto value = Number(tail(2, 1), 10))
            Add(found, *value);
    } else if (reference) {
        const std::string entity = Utf16ToUtf8(tail(1, 1));
        size_t count = 0;
        const CodeName *names = AllCodeNames(count);
        for (size_t i = 0; i < count; ++i)
            if (entity == names[i].entity)
                Add(found, names[i].codePoint);
    } else if (const auto decimal = Number(query, 10)) {
        AddCode(found, *decimal, true);
    } else if (const auto hex = Number(query, 16); hex && query.size() <= 4) {
        AddCode(found, *hex, true);
    }
    // The character itself: one code point, not a word.
    const bool pair = query.size() == 2 && query[0] >= 0xD800 && query[0] < 0xDC00;
    if (query.size() == 1 || pair)
        Add(found, pair ? 0x10000 + ((char32_t(query[0]) - 0xD800) << 10) + (query[1] - 0xDC00)
                        : char32_t(query[0]));
    return found;
}

// Of the Unicode names of all other characters, at most this many are listed: a word as common
// as "a" is in thousands.
constexpr size_t kMostOthers = 500;

// How closely an upper-case ASCII word matches a word of the name, as WordScore does (without
// declension: these names are English).
int EnglishWordScore(std::string_view asked, std::string_view name)
{
    int best = 0;
    for (size_t at = name.find(asked); at != std::string_view::npos && best < kSameWord;
         at = name.find(asked, at + 1)) {
        if (at != 0 && name[at - 1] != ' ' && name[at - 1] != '-')
            continue;
        const size_t end = at + asked.size();
        if (end == name.size() || name[end] == ' ' || name[end] == '-')
            best = kSameWord;
        else if (asked.size() > 2)
            best = std::max(best, kWordStart);
    }
    return best;
}

// Characters of any script by their Unicode names, after the code pages' own.
void AddOthers(std::vector<char32_t> &found, const std::vector<UnicodeString> &words)
{
    std::vector<std::string> asked;
    std::string whole;
    // A letter alone is a word of thousands of names ("c" of Bamum's "PHASE-C").
    if (std::all_of(words.begin(), words.end(),
                    [](const UnicodeString &word) { return word.size() == 1; }))
        return;
    for (const UnicodeString &word : words) {
        std::string ascii;
        for (const char16_t unit : word) {
            if (unit >= 0x80)
                return; // no Unicode name holds it
            ascii += static_cast<char>(std::toupper(static_cast<unsigned char>(unit)));
        }
        whole += (whole.empty() ? "" : " ") + ascii;
        asked.push_back(std::move(ascii));
    }
    std::vector<std::pair<int, char32_t>> others;
    size_t count = 0;
    const UnicodeName *names = AllUnicodeNames(count);
    for (size_t i = 0; i < count; ++i) {
        int score = 0;
        for (const std::string &word : asked) {
            const int one = EnglishWordScore(word, names[i].name);
            if (one == 0) {
                score = 0;
                break;
            }
            score += one;
        }
        if (score == 0)
            continue;
        std::string name = names[i].name;
        std::replace(name.begin(), name.end(), '-', ' ');
        others.emplace_back(name == whole ? -kWholeName : -score, names[i].codePoint);
    }
    const auto shown = others.size() > kMostOthers
                           ? others.begin() + static_cast<std::ptrdiff_t>(kMostOthers)
                           : others.end();
    std::partial_sort(others.begin(), shown, others.end());
    others.erase(shown, others.end());
    for (const auto &[score, codePoint] : others)
        found.push_back(codePoint);
}

UnicodeString Trimmed(const UnicodeString &text)
{
    const size_t from = text.find_first_not_of(u' ');
    if (from == UnicodeString::npos)
        return {};
    return text.substr(from, text.find_last_not_of(u' ') - from + 1);
}

// A letter past ASCII standing as a word of the query is its name but for the case word: "malé š"
// asks for "malé s s háčkem", not every small letter with an s.
UnicodeString Spelled(const UnicodeString &asked)
{
    UnicodeString spelled;
    size_t start = 0;
    while (start <= asked.size()) {
        size_t end = asked.find(u' ', start);
        if (end == UnicodeString::npos)
            end = asked.size();
        UnicodeString word = asked.substr(start, end - start);
        const CodeName *name = word.size() == 1 && word[0] >= 0x80 ? CodeNameOf(word[0]) : nullptr;
        if (name) {
            const std::string czech = name->czech;
            const size_t space = czech.find(' ');
            if (space != std::string::npos
                && (czech.compare(0, space, "malé") == 0 || czech.compare(0, space, "velké") == 0))
                word = Utf8ToUtf16Lenient(czech.substr(space + 1));
        }
        spelled += (spelled.empty() ? u"" : u" ") + word;
        start = end + 1;
    }
    return spelled;
}

// The words of the code pages' characters' names, read once for every search.
using Name = std::vector<UnicodeString>;

// A name besides the character's own: the words as written, and folded without marks.
struct OtherName
{
    Name written, folded;
};

struct NamedWords
{
    Name czech, english;
    std::vector<OtherName> spoken, keywords;
};

std::vector<OtherName> OtherNames(const std::string &listed)
{
    std::vector<OtherName> names;
    for (size_t start = 0; start < listed.size();) {
        size_t end = listed.find('|', start);
        if (end == std::string::npos)
            end = listed.size();
        const UnicodeString name = Utf8ToUtf16Lenient(listed.substr(start, end - start));
        names.push_back({Words(name, false), Words(name)});
        start = end + 1;
    }
    return names;
}

const std::vector<NamedWords> &FoldedNames()
{
    static const std::vector<NamedWords> folded = [] {
        size_t count = 0;
        const CodeName *names = AllCodeNames(count);
        std::vector<NamedWords> words(count);
        for (size_t i = 0; i < count; ++i)
            words[i] = {Words(Utf8ToUtf16Lenient(names[i].czech)),
                        Words(Utf8ToUtf16Lenient(names[i].name)), OtherNames(names[i].spoken),
                        OtherNames(names[i].keywords)};
        return words;
    }();
    return folded;
}

} // namespace

std::vector<char32_t> FindCharacters(const UnicodeString &query)
{
    // No name is longer: the rest of a pasted text changes nothing but the cost.
    constexpr size_t kSignificant = 200;
    const UnicodeString asked = Trimmed(query.substr(0, kSignificant));
    if (asked.empty())
        return {};
    std::vector<char32_t> found = ByCode(asked);
    // The names are asked with the query's letters spelled out ("malé š" is "malé s s háčkem");
    // the other names as it stands ("dlouhé í"), its marks kept where it has any.
    const std::vector<UnicodeString> words = Words(Spelled(asked));
    const bool marked =
        std::any_of(asked.begin(), asked.end(), [](char16_t u) { return u >= 0x80; });
    const std::vector<UnicodeString> typed = Words(asked, !marked);
    const auto other = [&](const std::vector<OtherName> &names, int whole) {
        int best = 0;
        for (const OtherName &name : names) {
            const int score = NameScore(typed, marked ? name.written : name.folded);
            best = std::max(best, score == kWholeName ? whole : score);
        }
        return best;
    };
    // By score; at equal scores the controls (the C1 "NO BREAK HERE") after what a user types.
    std::vector<std::tuple<int, bool, char32_t>> named;
    size_t count = 0;
    const CodeName *names = AllCodeNames(count);
    const std::vector<NamedWords> &folded = FoldedNames();
    for (size_t i = 0; i < count && !words.empty(); ++i) {
        // A name people say ranks just below the character's own name; one of CLDR's keywords,
        // which several characters share ("uvozovky"), below those.
        const int score = std::max(
            {NameScore(words, folded[i].czech), NameScore(words, folded[i].english),
             other(folded[i].spoken, kWholeName - 1), other(folded[i].keywords, kWholeName / 2)});
        if (score > 0)
            named.emplace_back(-score, *names[i].abbreviation != 0 && !*names[i].czech,
                               names[i].codePoint);
    }
    std::sort(named.begin(), named.end());
    for (const auto &[score, control, codePoint] : named)
        Add(found, codePoint);
    // No Unicode name holds a letter past ASCII: "č" is not the "C" of other scripts' names.
    if (!words.empty()
        && std::all_of(asked.begin(), asked.end(), [](char16_t u) { return u < 0x80; }))
        AddOthers(found, words);
    return found;
}

UnicodeString FoundLine(char32_t codePoint)
{
    const CodeInspection inspection = InspectCharacter(codePoint);
    UnicodeString line = inspection.glyph;
    if (!inspection.meaning.empty())
        line += u" · " + inspection.meaning;
    line += u" · " + inspection.unicode + u" ·";
    bool first = true;
    for (const CodePageReading &page : inspection.codePages) {
        line += (first ? u" " : u", ") + page.label + u" " + page.reading;
        first = false;
    }
    return line;
}
