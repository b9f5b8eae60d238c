#include "Misreadings.h"

#include "CodePages.h"
#include "Models.h"
#include "TextCodec.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>

namespace doctor {

namespace {

// A single-byte charset both ways: the code point of each byte (a byte the charset leaves
// undefined reads as the code point of its number, as browsers read Windows-125x), and the byte
// of each code point from U+0080 to U+25FF (0 where none).
struct SingleByte
{
    std::array<char16_t, 256> decode{};
    std::array<unsigned char, 0x2600 - 0x80> encode{};
    std::array<bool, 256> undefined{};
};

// Windows-1252's bytes 0x80 to 0x9F (the rest is ISO 8859-1); an undefined one reads as the C1
// control of its number, as browsers read it.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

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
                return std::string_view(IconvName(each)) == p.name;
            });
            const bool windows1252 = each == Charset::Windows1252;
            SingleByte &table = all[t];
            for (size_t b = 0; b < 256; ++b) {
                char16_t u = static_cast<char16_t>(b);
                if (page != pages.end())
                    u = page->units[b];
                else if (windows1252 && b >= 0x80 && b < 0xA0)
                    u = kWindows1252High[b - 0x80];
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

// How sure a restored character must be: it reads this much better (in hundredths) than the
// next best in its word, or the place keeps U+FFFD.
constexpr long kSureOfByte = 200;

} // namespace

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

size_t LostMarks(std::u16string_view text)
{
    constexpr std::u16string_view kAfterQuestion = u"\u00A0\u2013\u2014\u2026“”„‚‘’»«";
    size_t marks = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != u'?') {
            ++i;
            continue;
        }
        size_t after = i;
        while (after < text.size() && text[after] == u'?')
            ++after;
        const char16_t next = after < text.size() ? text[after] : u' ';
        if (IsLetter(next)
            || (next >= 0x80 && kAfterQuestion.find(next) == std::u16string_view::npos))
            marks += after - i;
        i = after;
    }
    return marks;
}

namespace {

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
        // The letters of its word that the choice changes the reading of, no further: the
        // models read a character by the two before it, so the options differ by as much there
        // as in the whole word, and a run without spaces costs no more than a word.
        constexpr size_t kBefore = 2, kAfter = 3;
        size_t from = choice.at, to = choice.at + 1;
        while (from > 0 && choice.at - from < kBefore && !IsAsciiSpace(out[from - 1]))
            --from;
        while (to < out.size() && to - choice.at < kAfter && !IsAsciiSpace(out[to]))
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

} // namespace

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

} // namespace doctor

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

namespace {

// A name folded: small ASCII letters and digits alone, a letter with a diacritic as its base
// ("Kamenický" is "kamenicky", "ISO 8859-2" "iso88592").
std::string FoldedName(const UnicodeString &name)
{
    constexpr std::u16string_view accented = u"áÁčČéÉěĚíÍýÝ";
    constexpr std::u16string_view bases = u"aAcCeEeEiIyY";
    std::string folded;
    for (char16_t c : name) {
        if (const size_t at = accented.find(c); at != std::u16string_view::npos)
            c = bases[at];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char16_t>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            folded += static_cast<char>(c);
    }
    return folded;
}

} // namespace

std::optional<Charset> CharsetNamed(std::string_view name)
{
    const std::string folded = FoldedName(Utf8ToUtf16Lenient(name));
    // The names the program prints, iconv's and its own.
    for (size_t c = 0; c <= static_cast<size_t>(Charset::Cp437); ++c) {
        const auto charset = static_cast<Charset>(c);
        if (folded == FoldedName(Utf8ToUtf16Lenient(IconvName(charset)))
            || folded == FoldedName(CharsetLabel(charset)))
            return charset;
    }
    // The usual aliases, folded.
    static constexpr std::array<std::pair<std::string_view, Charset>, 15> kAliases = {{
        {"win1250", Charset::Windows1250},
        {"latin2", Charset::Iso8859_2},
        {"l2", Charset::Iso8859_2},
        {"ibm852", Charset::Cp852},
        {"852", Charset::Cp852},
        {"pclatin2", Charset::Cp852},
        {"cp895", Charset::Kamenicky},
        {"maccentraleuropean", Charset::MacCe},
        {"xmacce", Charset::MacCe},
        {"cp10029", Charset::MacCe},
        {"win1252", Charset::Windows1252},
        {"latin1", Charset::Iso8859_1},
        {"l1", Charset::Iso8859_1},
        {"ibm437", Charset::Cp437},
        {"437", Charset::Cp437},
    }};
    for (const auto &[alias, charset] : kAliases)
        if (folded == alias)
            return charset;
    return std::nullopt;
}

UnicodeString ChainInWords(const std::vector<Misreading> &chain, std::u16string_view step,
                           std::u16string_view then)
{
    UnicodeString words;
    for (const Misreading &misreading : chain) {
        if (!words.empty())
            words += then;
        UnicodeString phrase(step);
        phrase.replace(phrase.find(u"WRITTEN"), 7, CharsetLabel(misreading.written));
        phrase.replace(phrase.find(u"READ"), 4, CharsetLabel(misreading.read));
        words += phrase;
    }
    return words;
}

UnicodeString DecodeSingleByte(std::string_view bytes, Charset charset)
{
    UnicodeString text;
    if (charset != Charset::Utf8)
        doctor::Decode(bytes, charset, text);
    return text;
}

size_t CountUndefined(std::string_view bytes, Charset charset)
{
    if (charset == Charset::Utf8)
        return 0;
    const doctor::SingleByte &table = doctor::TableOf(charset);
    return static_cast<size_t>(std::count_if(bytes.begin(), bytes.end(), [&](char b) {
        return table.undefined[static_cast<unsigned char>(b)];
    }));
}

std::optional<UnicodeString>
UndoMisreadings(UnicodeString seen, const std::vector<Misreading> &chain, size_t *unrestored)
{
    size_t lost = 0;
    std::optional<UnicodeString> text(std::move(seen));
    for (auto step = chain.rbegin(); step != chain.rend() && text; ++step)
        text = doctor::Undo(*text, *step, lost);
    if (unrestored && text)
        *unrestored += lost + doctor::LostMarks(*text);
    return text;
}
