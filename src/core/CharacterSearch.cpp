#include "CharacterSearch.h"

#include "CodeInspector.h"
#include "CodeNames.h"
#include "CodePages.h"
#include "TextCodec.h"

#include <algorithm>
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

std::vector<UnicodeString> Words(const UnicodeString &text)
{
    std::vector<UnicodeString> words(1);
    for (const char16_t unit : text) {
        if (unit == u' ' || unit == u'-' || unit == u',') {
            if (!words.back().empty())
                words.emplace_back();
        } else {
            words.back() += Folded(unit);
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

// The part a Czech noun keeps as it is declined: without its last vowel, and without the e that
// drops before a last k or c ("háček", "háčkem").
UnicodeString Stem(UnicodeString word)
{
    if (!word.empty() && UnicodeString(u"aeiouy").find(word.back()) != UnicodeString::npos)
        word.pop_back();
    if (word.size() >= 3 && (word.back() == u'k' || word.back() == u'c')
        && word[word.size() - 2] == u'e')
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

// A code as that byte in each code page (where it is one) and as a code point.
void AddCode(std::vector<char32_t> &found, char32_t value, bool byte)
{
    if (byte && value <= 0xFF)
        for (const CodePage &page : CzechCodePages())
            if (const char16_t unit = page.units[value]; unit != kUndefinedByte)
                Add(found, unit);
    Add(found, value);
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

// The words of the code pages' characters' Czech and Unicode names, folded once for every search.
struct NamedWords
{
    std::vector<UnicodeString> czech, english;
};

const std::vector<NamedWords> &FoldedNames()
{
    static const std::vector<NamedWords> folded = [] {
        size_t count = 0;
        const CodeName *names = AllCodeNames(count);
        std::vector<NamedWords> words(count);
        for (size_t i = 0; i < count; ++i)
            words[i] = {Words(Utf8ToUtf16Lenient(names[i].czech)),
                        Words(Utf8ToUtf16Lenient(names[i].name))};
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
    const std::vector<UnicodeString> words = Words(Spelled(asked));
    // By score; at equal scores the controls (the C1 "NO BREAK HERE") after what a user types.
    std::vector<std::tuple<int, bool, char32_t>> named;
    size_t count = 0;
    const CodeName *names = AllCodeNames(count);
    const std::vector<NamedWords> &folded = FoldedNames();
    for (size_t i = 0; i < count && !words.empty(); ++i) {
        const int score =
            std::max(NameScore(words, folded[i].czech), NameScore(words, folded[i].english));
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
