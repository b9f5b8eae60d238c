/*
 * Lays out the 256 codes of a byte as text, 32 rows by 8 columns, with codes running down each
 * column. A plain row takes the code itself as the character; a code page row looks it up first
 * and falls back to the code. Both pass their cells through AppendTableCell, which keeps the two
 * layouts the same.
 */
#include "TableRow.h"

#include "CodePages.h"

char16_t TableCellChar(int code)
{
    return code == 0 || code == 9 ? char16_t(0x0005) : static_cast<char16_t>(code);
}

namespace {

void AppendTableCell(UnicodeString &row, int code, char16_t shown)
{
    if (code >= 100)
        row.push_back(static_cast<char16_t>(u'0' + code / 100));
    if (code >= 10)
        row.push_back(static_cast<char16_t>(u'0' + code / 10 % 10));
    row.push_back(static_cast<char16_t>(u'0' + code % 10));
    row.push_back(u'\t');
    row.push_back(shown);
    row.push_back(u'\t');
}

} // namespace

void AppendTableRow(UnicodeString &text, int row, int &column)
{
    for (column = 0; column < TableColumns; ++column)
        AppendTableCell(text, TableRows * column + row, TableCellChar(TableRows * column + row));
}

UnicodeString BuildTableRow(int row)
{
    UnicodeString text;
    // Rows 10 to 31 need exactly this: three codes of two digits and five of three make 21, and
    // eight characters with sixteen TABs make 24.
    text.reserve(45);
    int column = 0;
    AppendTableRow(text, row, column);
    return text;
}

UnicodeString BuildCodePageRow(int row, int page)
{
    // Any index out of range, not just -1, gives the Latin-1 row.
    if (page < 0 || page >= static_cast<int>(kCodePageCount))
        return BuildTableRow(row);
    const CodePage &codes = CzechCodePages()[static_cast<size_t>(page)];
    UnicodeString text;
    for (int column = 0; column < TableColumns; ++column) {
        const int code = TableRows * column + row;
        const char16_t unit = codes.units[static_cast<size_t>(code)];
        AppendTableCell(text, code,
                        unit == kUndefinedByte || unit == 0 || unit == u'\t' ? TableCellChar(code)
                                                                             : unit);
    }
    return text;
}

UnicodeString BuildCodePageTable(int page)
{
    UnicodeString text;
    for (int row = 0; row < TableRows; ++row)
        (text += BuildCodePageRow(row, page)) += u"\r\n";
    return text;
}
