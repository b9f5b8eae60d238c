#include "TableReference.h"

#include "CodeInspector.h"
#include "Memo.h"
#include "TableRow.h"

#include <string>

namespace {

TMemoTip TipOf(const CodeInspection &inspection, size_t from, size_t to)
{
    TMemoTip tip;
    tip.heading = inspection.figures;
    tip.glyph = inspection.glyph;
    tip.abbreviated = inspection.abbreviated;
    tip.note = inspection.meaning;
    tip.lines = {inspection.unicode, inspection.encoded, inspection.tableNote};
    tip.tableHeading = inspection.codePagesHeading;
    for (const CodePageReading &reading : inspection.codePages)
        tip.table.emplace_back(reading.label, reading.reading);
    tip.from = from;
    tip.to = to;
    return tip;
}

TableCell CellAt(const UnicodeString &line, int row, size_t column)
{
    return row >= 0 && row < TableRows ? TableCellAt(line, row, column) : TableCell{};
}

bool IsHigh(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLow(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The tip for the character at `column`, a surrogate pair taken whole.
std::optional<TMemoTip> CharacterTip(const UnicodeString &line, size_t column)
{
    if (column >= line.size())
        return std::nullopt;
    if (IsLow(line[column]) && column > 0 && IsHigh(line[column - 1]))
        --column;
    char32_t codePoint = line[column];
    size_t length = 1;
    if (IsHigh(line[column]) && column + 1 < line.size() && IsLow(line[column + 1])) {
        codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (line[column + 1] - 0xDC00);
        length = 2;
    }
    return TipOf(InspectCharacter(codePoint), column, column + length);
}

UnicodeString Ascii(const std::string &text)
{
    return UnicodeString(text.begin(), text.end());
}

} // namespace

void AttachCharacterReference(TMemo *memo)
{
    memo->OnTip = [](const UnicodeString &line, int, size_t column,
                     TMemoTipCause cause) -> std::optional<TMemoTip> {
        if (cause == TMemoTipCause::Pointer)
            return std::nullopt;
        return CharacterTip(line, column);
    };
}

void AttachTableReference(TMemo *memo)
{
    memo->OnTip = [](const UnicodeString &line, int row, size_t column,
                     TMemoTipCause cause) -> std::optional<TMemoTip> {
        const TableCell cell = CellAt(line, row, column);
        if (cell.code >= 0)
            return TipOf(InspectCode(cell.code), cell.start, cell.end);
        // Resting the pointer asks only the table; F1 asks about any character.
        if (cause == TMemoTipCause::Pointer)
            return std::nullopt;
        return CharacterTip(line, column);
    };
    memo->OnCopyItems = [](const UnicodeString &line, int row,
                           size_t column) -> std::vector<TMemoCopyItem> {
        const TableCell cell = CellAt(line, row, column);
        if (cell.code < 0)
            return {};
        const char16_t *const digits = u"0123456789ABCDEF";
        const UnicodeString hex{digits[cell.code >> 4], digits[cell.code & 0xF]};
        const UnicodeString code = Ascii(std::to_string(cell.code));
        return {{u"Kopírovat znak", UnicodeString(1, static_cast<char16_t>(cell.code)), {}},
                {u"Kopírovat kód",
                 {},
                 {{u"U+00" + hex, u"U+00" + hex, {}},
                  {u"0x" + hex, u"0x" + hex, {}},
                  {u"&#" + code + u";", u"&#" + code + u";", {}},
                  {code, code, {}}}}};
    };
}
