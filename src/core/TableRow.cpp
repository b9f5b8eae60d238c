#include "TableRow.h"

char16_t TableCellChar(int code)
{
    return code == 0 || code == 9 ? char16_t(0x0005) : static_cast<char16_t>(code);
}

namespace {

void AppendTableCell(UnicodeString &row, int code)
{
    if (code >= 100)
        row.push_back(static_cast<char16_t>(u'0' + code / 100));
    if (code >= 10)
        row.push_back(static_cast<char16_t>(u'0' + code / 10 % 10));
    row.push_back(static_cast<char16_t>(u'0' + code % 10));
    row.push_back(u'\t');
    row.push_back(TableCellChar(code));
    row.push_back(u'\t');
}

} // namespace

void AppendTableRow(UnicodeString &text, int row, int &column)
{
    for (column = 0; column < TableColumns; ++column)
        AppendTableCell(text, TableRows * column + row);
}

UnicodeString BuildTableRow(int row)
{
    UnicodeString text;
    text.reserve(45);
    int column = 0;
    AppendTableRow(text, row, column);
    return text;
}
