#include "CodeInspector.h"

#include "CodeNames.h"
#include "CodePages.h"
#include "TableRow.h"
#include "TextCodec.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

struct Meaning
{
    int code;
    const char16_t *text;
};

// The control characters and spaces a reader meets most often.
constexpr Meaning kMeanings[] = {
    {0, u"nulový znak, konec řetězce"},
    {7, u"zvonek"},
    {8, u"krok zpět"},
    {9, u"tabulátor"},
    {10, u"nový řádek"},
    {11, u"svislý tabulátor"},
    {12, u"nová stránka"},
    {13, u"návrat vozíku"},
    {27, u"escape, začátek řídicí sekvence"},
    {32, u"mezera"},
    {127, u"smazat"},
    {133, u"další řádek"},
    {160, u"nezlomitelná mezera"},
    {173, u"měkký spojovník"},
};

bool IsControl(int code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// Codes without a glyph of their own: controls and the invisible spaces and hyphen.
bool HasNoGlyph(int code)
{
    return IsControl(code) || code == 0x20 || code == 0xA0 || code == 0xAD;
}

UnicodeString Hex4(unsigned value)
{
    UnicodeString hex(4, u'0');
    for (size_t i = 4; i-- > 0; value >>= 4)
        hex[i] = u"0123456789ABCDEF"[value & 0xF];
    return hex;
}

UnicodeString Ascii(const char *text)
{
    return Utf8ToUtf16Lenient(text);
}

UnicodeString Named(char16_t unit, const char *name)
{
    return u"U+" + Hex4(unit) + u" " + Ascii(name);
}

UnicodeString Figures(int code)
{
    const auto digit = [](int value) { return static_cast<char16_t>(u'0' + value); };
    UnicodeString decimal;
    for (int value = code; value > 0 || decimal.empty(); value /= 10)
        decimal.insert(decimal.begin(), digit(value % 10));
    UnicodeString octal;
    for (int value = code; value > 0; value /= 8)
        octal.insert(octal.begin(), digit(value % 8));
    octal.insert(octal.begin(), u'0'); // the C prefix: 0350, and 0 alone for zero
    UnicodeString binary;
    for (int bit = 7; bit >= 0; --bit) {
        binary.push_back(digit((code >> bit) & 1));
        if (bit == 4)
            binary.push_back(u' ');
    }
    return decimal + u" · 0x" + Hex4(static_cast<unsigned>(code)).substr(2) + u" · " + octal
           + u" · " + binary;
}

} // namespace

CodeInspection InspectCode(int code)
{
    code = std::clamp(code, 0, 255);
    const CodeName &entry = *CodeNameOf(static_cast<char32_t>(code));
    const char16_t windows1250 = CzechCodePages()[0].units[static_cast<size_t>(code)];
    CodeInspection inspection;
    inspection.figures = Figures(code);
    inspection.abbreviated = HasNoGlyph(code);
    inspection.glyph = inspection.abbreviated ? Ascii(entry.abbreviation)
                                              : UnicodeString(1, static_cast<char16_t>(code));
    const auto meaning = std::find_if(std::begin(kMeanings), std::end(kMeanings),
                                      [code](const Meaning &m) { return m.code == code; });
    if (meaning != std::end(kMeanings))
        inspection.meaning = meaning->text;
    else if (IsControl(code))
        inspection.meaning = code < 0x80 ? u"řídicí znak C0" : u"řídicí znak C1";
    inspection.unicode = Named(static_cast<char16_t>(code), entry.name);
    if (windows1250 == kUndefinedByte)
        inspection.windows1250 = u"Ve Windows-1250 tento bajt nic neznamená.";
    else if (windows1250 == code)
        inspection.windows1250 = u"Ve Windows-1250 tentýž znak.";
    else
        inspection.windows1250 = u"Ve Windows-1250: " + UnicodeString(1, windows1250) + u" ("
                                 + Named(windows1250, CodeNameOf(windows1250)->name) + u")";
    if (TableCellChar(code) != code)
        inspection.tableNote = u"Tabulka místo něj ukazuje znak 5 (ENQ).";
    return inspection;
}

TableCell TableCellAt(const UnicodeString &line, int row, size_t offset)
{
    if (row < 0 || row >= TableRows || offset >= line.size() || line != BuildTableRow(row))
        return {};
    // Each cell holds two TABs: the one after its code and the one after its character.
    TableCell cell;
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
