#include "CodeInspector.h"

#include "CodeNames.h"
#include "CodePages.h"
#include "TableRow.h"
#include "TextCodec.h"

#include <algorithm>
#include <array>
#include <iterator>

UnicodeString Utf16Of(char32_t codePoint)
{
    if (codePoint < 0x10000)
        return UnicodeString(1, static_cast<char16_t>(codePoint));
    codePoint -= 0x10000;
    return {static_cast<char16_t>(0xD800 + (codePoint >> 10)),
            static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF))};
}

bool IsControl(char32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

namespace {

struct Meaning
{
    char32_t codePoint;
    const char16_t *text;
};

// The C0 control characters, and the spaces and C1 controls a reader meets most often, each
// named by a noun: what a screen reader says of the symbol that stands for one.
constexpr Meaning kMeanings[] = {
    {0, u"nulový znak, konec řetězce"},
    {1, u"začátek záhlaví"},
    {2, u"začátek textu"},
    {3, u"konec textu"},
    {4, u"konec přenosu"},
    {5, u"dotaz"},
    {6, u"potvrzení"},
    {7, u"zvonek"},
    {8, u"krok zpět"},
    {9, u"tabulátor"},
    {10, u"nový řádek"},
    {11, u"svislý tabulátor"},
    {12, u"nová stránka"},
    {13, u"návrat vozíku"},
    {14, u"přepnutí na jinou sadu znaků"},
    {15, u"návrat k základní sadě znaků"},
    {16, u"únik z datového spoje"},
    {17, u"řízení zařízení 1, pokračuj"},
    {18, u"řízení zařízení 2"},
    {19, u"řízení zařízení 3, zastav"},
    {20, u"řízení zařízení 4"},
    {21, u"záporné potvrzení"},
    {22, u"synchronizace"},
    {23, u"konec bloku přenosu"},
    {24, u"zrušení"},
    {25, u"konec média"},
    {26, u"náhrada"},
    {27, u"escape, začátek řídicí sekvence"},
    {28, u"oddělovač souborů"},
    {29, u"oddělovač skupin"},
    {30, u"oddělovač záznamů"},
    {31, u"oddělovač jednotek"},
    {32, u"mezera"},
    {127, u"výmaz"},
    {133, u"další řádek"},
    {160, u"nedělitelná mezera"},
    {173, u"měkký spojovník"},
};

// The tables' texts, ASCII but for the Czech names' UTF-8.
UnicodeString Ascii(const char *text)
{
    return Utf8ToUtf16Lenient(text);
}

// Upper-case hexadecimal digits, at least `width` of them.
UnicodeString Hex(char32_t value, size_t width)
{
    UnicodeString hex;
    for (; value > 0 || hex.size() < width; value >>= 4)
        hex.insert(hex.begin(), u"0123456789ABCDEF"[value & 0xF]);
    return hex;
}

UnicodeString Decimal(char32_t value)
{
    UnicodeString decimal;
    for (; value > 0 || decimal.empty(); value /= 10)
        decimal.insert(decimal.begin(), static_cast<char16_t>(u'0' + value % 10));
    return decimal;
}

// "U+00E8 LATIN SMALL LETTER E WITH GRAVE", or the bare code point for a character not named.
UnicodeString Named(char32_t codePoint)
{
    UnicodeString text = u"U+" + Hex(codePoint, 4);
    if (const char *name = UnicodeNameOf(codePoint))
        text += u" " + Ascii(name);
    return text;
}

UnicodeString Figures(char32_t value)
{
    UnicodeString octal;
    for (char32_t rest = value; rest > 0 || octal.empty(); rest /= 8)
        octal.insert(octal.begin(), static_cast<char16_t>(u'0' + rest % 8));
    // Binary in groups of four, at least a byte.
    UnicodeString binary;
    for (int bit = 0; bit < 8 || (value >> bit) != 0; ++bit) {
        if (bit > 0 && bit % 4 == 0)
            binary.insert(binary.begin(), u' ');
        binary.insert(binary.begin(), static_cast<char16_t>(u'0' + ((value >> bit) & 1)));
    }
    return u"dec " + Decimal(value) + u" · hex " + Hex(value, 2) + u" · oct " + octal + u" · bin "
           + binary;
}

// What an HTML parser makes of the numeric references &#128; to &#159;: the character of
// Windows-1252 at that byte, where it has one (HTML's table of replacements).
constexpr char16_t kHtmlC1[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Whether a numeric reference stands for the character in HTML: none does for NUL (a parser
// reads U+FFFD), for the C1 controls (it reads the character of Windows-1252, or reports an
// error), nor for the other C0 controls but TAB, LF and CR, which HTML does not allow.
bool HasHtmlReference(char32_t codePoint)
{
    return !IsControl(codePoint) || codePoint == 0x7F || codePoint == u'\t' || codePoint == u'\n'
           || codePoint == u'\r';
}

// Why no reference stands for the character, with what a parser reads instead where it reads
// something else.
UnicodeString NoHtmlReference(char32_t codePoint)
{
    const UnicodeString reference = u"&#" + Decimal(codePoint) + u";";
    if (codePoint == 0)
        return u"žádný odkaz (" + reference + u" čte prohlížeč jako U+FFFD)";
    if (codePoint >= 0x80 && codePoint <= 0x9F && kHtmlC1[codePoint - 0x80] != 0)
        return u"žádný odkaz (" + reference + u" čte prohlížeč jako "
               + UnicodeString(1, kHtmlC1[codePoint - 0x80]) + u")";
    return u"žádný odkaz (řídicí znak v HTML není dovolen)";
}

UnicodeString Encoded(char32_t codePoint)
{
    UnicodeString utf8;
    for (unsigned char byte : Utf16ToUtf8(Utf16Of(codePoint)))
        utf8 += (utf8.empty() ? u"" : u" ") + Hex(byte, 2);
    if (!HasHtmlReference(codePoint))
        return u"UTF-8 " + utf8 + u" · HTML " + NoHtmlReference(codePoint);
    UnicodeString html;
    if (const CodeName *name = CodeNameOf(codePoint); name && *name->entity)
        html = u"&" + Ascii(name->entity) + u"; ";
    return u"UTF-8 " + utf8 + u" · HTML " + html + u"&#" + Decimal(codePoint) + u";";
}

// The character, its names and meaning, its figures and encoded forms.
CodeInspection Describe(char32_t codePoint)
{
    CodeInspection inspection;
    const CodeName *name = CodeNameOf(codePoint);
    inspection.figures = Figures(codePoint);
    inspection.abbreviated = name && *name->abbreviation;
    inspection.glyph = inspection.abbreviated ? Ascii(name->abbreviation) : Utf16Of(codePoint);
    const auto meaning =
        std::find_if(std::begin(kMeanings), std::end(kMeanings),
                     [codePoint](const Meaning &m) { return m.codePoint == codePoint; });
    if (meaning != std::end(kMeanings))
        inspection.meaning = meaning->text;
    else if (IsControl(codePoint))
        inspection.meaning = codePoint < 0x80 ? u"řídicí znak C0" : u"řídicí znak C1";
    else if (name && *name->czech)
        inspection.meaning = Ascii(name->czech);
    inspection.unicode = Named(codePoint);
    inspection.encoded = Encoded(codePoint);
    return inspection;
}

} // namespace

CodeInspection InspectCode(int code, int page)
{
    code = std::clamp(code, 0, 255);
    const auto byte = static_cast<char16_t>(code);
    const char16_t shown = page >= 0 && page < static_cast<int>(kCodePageCount)
                               ? CzechCodePages()[static_cast<size_t>(page)].units[byte]
                               : byte;
    CodeInspection inspection = Describe(shown == kUndefinedByte ? byte : shown);
    inspection.figures = Figures(byte); // of the byte the cell stands for
    inspection.codePagesHeading = u"Tentýž bajt v kódových stránkách";
    bool reader = true; // the first code page is the one files are read in
    for (const CodePage &page : CzechCodePages()) {
        const char16_t unit = page.units[byte];
        UnicodeString reading;
        if (unit == kUndefinedByte)
            reading = reader ? u"nedefinován, program ho čte jako " + Named(byte) : u"nedefinován";
        else if (unit == (shown == kUndefinedByte ? byte : shown))
            reading = u"tentýž znak";
        else if (IsControl(unit))
            reading = u"řídicí znak " + Ascii(CodeNameOf(unit)->abbreviation);
        else
            reading = Utf16Of(unit) + u"  " + Named(unit);
        inspection.codePages.push_back({page.label, reading});
        reader = false;
    }
    if (TableCellChar(code) != code)
        inspection.tableNote = u"Tabulka místo něj ukazuje znak 5 (ENQ).";
    return inspection;
}

CodeInspection InspectCharacter(char32_t codePoint)
{
    CodeInspection inspection = Describe(codePoint);
    inspection.codePagesHeading = u"Bajt znaku v kódových stránkách";
    for (const CodePage &page : CzechCodePages()) {
        const auto found = codePoint == kUndefinedByte
                               ? page.units.end()
                               : std::find(page.units.begin(), page.units.end(), codePoint);
        const auto byte = static_cast<char32_t>(found - page.units.begin());
        inspection.codePages.push_back(
            {page.label, found == page.units.end() ? UnicodeString(u"není")
                                                   : Hex(byte, 2) + u" (" + Decimal(byte) + u")"});
    }
    return inspection;
}

std::vector<UnicodeString> CodeForms(int code)
{
    const auto value = static_cast<char32_t>(std::clamp(code, 0, 255));
    if (!HasHtmlReference(value))
        return {u"U+" + Hex(value, 4), u"0x" + Hex(value, 2), Decimal(value)};
    return {u"U+" + Hex(value, 4), u"0x" + Hex(value, 2), u"&#" + Decimal(value) + u";",
            Decimal(value)};
}

std::vector<UnicodeString> CharacterForms(char32_t codePoint)
{
    std::vector<UnicodeString> forms{u"U+" + Hex(codePoint, 4)};
    if (HasHtmlReference(codePoint)) {
        if (const CodeName *name = CodeNameOf(codePoint); name && *name->entity)
            forms.push_back(u"&" + Ascii(name->entity) + u";");
        forms.push_back(u"&#" + Decimal(codePoint) + u";");
    }
    return forms;
}

std::vector<ByteCharacter> CharactersOfByte(int code)
{
    const auto byte = static_cast<char16_t>(std::clamp(code, 0, 255));
    std::vector<ByteCharacter> characters;
    for (const CodePage &page : CzechCodePages()) {
        const char16_t unit = page.units[byte];
        if (unit == kUndefinedByte || IsControl(unit) || unit == byte)
            continue;
        const auto known =
            std::find_if(characters.begin(), characters.end(),
                         [unit](const ByteCharacter &c) { return c.character == unit; });
        if (known != characters.end())
            known->label += u", " + UnicodeString(page.label);
        else
            characters.push_back({page.label, unit});
    }
    return characters;
}

LineCharacter CharacterAt(const UnicodeString &line, size_t offset)
{
    const auto high = [](char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; };
    const auto low = [](char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; };
    if (offset >= line.size())
        return {};
    if (low(line[offset]) && offset > 0 && high(line[offset - 1]))
        --offset;
    if (high(line[offset]) && offset + 1 < line.size() && low(line[offset + 1]))
        return {0x10000 + (char32_t(line[offset] - 0xD800) << 10) + (line[offset + 1] - 0xDC00),
                offset, 2};
    return {line[offset], offset, 1};
}

TableCell TableCellAt(const UnicodeString &line, int row, size_t offset)
{
    if (row < 0 || row >= TableRows || offset >= line.size())
        return {};
    // Rows of two tables that hold the same characters are told by the first.
    int page = -1;
    while (page < static_cast<int>(kCodePageCount) && line != BuildCodePageRow(row, page))
        ++page;
    if (page == static_cast<int>(kCodePageCount))
        return {};
    // Each cell holds two TABs: the one after its code and the one after its character.
    TableCell cell;
    cell.page = page;
    int tabs = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != u'\t')
            continue;
        if (++tabs % 2 != 0)
            continue;
        if (offset <= i) {
            cell.code = TableRows * (tabs / 2 - 1) + row;
            cell.end = i + 1;
            return cell;
        }
        cell.start = i + 1;
    }
    return {};
}
