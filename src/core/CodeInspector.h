#pragma once

#include "UnicodeString.h"

#include <cstddef>

// What the table's inspector tells about a code 0 to 255, in Czech.
struct CodeInspection
{
    UnicodeString figures;     // "232 · 0xE8 · 0350 · 1110 1000"
    UnicodeString glyph;       // the character, or its abbreviation where it has no glyph
    bool abbreviated = false;  // the glyph is an abbreviation ("LF", "NBSP")
    UnicodeString meaning;     // a short Czech meaning, for the common ones
    UnicodeString unicode;     // "U+00E8 LATIN SMALL LETTER E WITH GRAVE"
    UnicodeString windows1250; // what the same byte stands for in Windows-1250
    UnicodeString tableNote;   // why the table shows another character, for 0 and 9
};

CodeInspection InspectCode(int code);

// A cell of the table in a line of a pane: its code, and the offsets it runs over in the line,
// from its code's first digit to the TAB after its character.
struct TableCell
{
    int code = -1;
    size_t start = 0;
    size_t end = 0;
};

// The cell at `offset` in a line of a pane; code -1 when the line is not row `row` of the table
// exactly (the user edited it, or it is other text).
TableCell TableCellAt(const UnicodeString &line, int row, size_t offset);
