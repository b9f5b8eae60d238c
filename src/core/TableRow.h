#pragma once

#include "UnicodeString.h"

constexpr int TableRows = 32;
constexpr int TableColumns = 8;

// The character a table cell shows for a code 0 to 255. Codes 0 and 9 show U+0005: a NUL
// would end the pane's text and a TAB would break the columns.
char16_t TableCellChar(int code);

// Row 0 to 31 of the table: the cells of codes row, row + 32, ..., row + 224, each the code in
// decimal, TAB, its character, TAB.
UnicodeString BuildTableRow(int row);

// The same row appended to `text` cell by cell, `column` counting the cells: it holds
// TableColumns when the row is done.
void AppendTableRow(UnicodeString &text, int row, int &column);

// Row 0 to 31 of the same table in a code page, `page` an index of CzechCodePages() (-1 for
// Latin-1, the table above): each cell the byte's character in that page; a byte the page lacks
// as its C1 control (shown as the symbol, as the controls are).
UnicodeString BuildCodePageRow(int row, int page);

// The whole table in a code page as a pane holds it: each row followed by CR LF.
UnicodeString BuildCodePageTable(int page);
