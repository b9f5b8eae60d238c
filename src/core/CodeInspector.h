#pragma once

#include "UnicodeString.h"

#include <cstddef>
#include <vector>

// What one of the Czech code pages makes of the inspected byte, or where it has the character.
struct CodePageReading
{
    UnicodeString label;   // "Windows-1250"
    UnicodeString reading; // "č  U+010D LATIN SMALL LETTER C WITH CARON", "F8 (248)", "není"
};

// What the inspector tells about a byte of the table or any character, in Czech.
struct CodeInspection
{
    UnicodeString figures;    // "dec 232 · hex E8 · oct 350 · bin 1110 1000"
    UnicodeString glyph;      // the character, or its abbreviation where it has no glyph
    bool abbreviated = false; // the glyph is an abbreviation ("LF", "NBSP")
    UnicodeString meaning;    // a short Czech meaning, for the common ones
    UnicodeString unicode;    // "U+00E8 LATIN SMALL LETTER E WITH GRAVE"
    UnicodeString encoded;    // "UTF-8 C3 A8 · HTML &egrave; &#232;", or why no reference
                              // stands for it in HTML
    UnicodeString codePagesHeading;
    std::vector<CodePageReading> codePages; // one for each of CzechCodePages(), in their order
    UnicodeString tableNote;                // why the table shows another character, for 0 and 9
};

// The table's code 0 to 255: the character U+0000 + code, and what the same byte stands for in
// each code page. In the table of a code page (`page` an index of CzechCodePages()), that page's
// character for the byte is told first.
CodeInspection InspectCode(int code, int page = -1);

// Any character: which byte stands for it in each code page.
CodeInspection InspectCharacter(char32_t codePoint);

// A C0 or C1 control character, or DEL: what the panes show as ▯.
bool IsControl(char32_t codePoint);

// The character as UTF-16: one unit, or a surrogate pair.
UnicodeString Utf16Of(char32_t codePoint);

// The forms of a code that a user pastes into source text: "U+00E8", "0xE8", "&#232;", "232";
// no HTML reference where none stands for the character (NUL, C0 controls but TAB, LF and CR,
// and the C1 controls).
std::vector<UnicodeString> CodeForms(int code);

// The forms of any character: "U+0161", "&scaron;" where HTML names it, "&#353;"; no HTML
// reference where none stands for it.
std::vector<UnicodeString> CharacterForms(char32_t codePoint);

// The characters a byte of the table stands for in the code pages where it is another printable
// one: each character once, in the code pages' order, with the labels of every page where the
// byte is it.
struct ByteCharacter
{
    UnicodeString label; // "Windows-1250"; "CP852, Kamenický, CP437"
    char16_t character;  // u'š'
};
std::vector<ByteCharacter> CharactersOfByte(int code);

// The character at `offset` of a line, a surrogate pair taken whole from either of its units:
// its code point and the offsets it runs over. length 0 past the line's end.
struct LineCharacter
{
    char32_t codePoint = 0;
    size_t start = 0;
    size_t length = 0;
};
LineCharacter CharacterAt(const UnicodeString &line, size_t offset);

// A cell of the table in a line of a pane: its code, and the offsets it runs over in the line,
// from its code's first digit to the TAB after its character.
struct TableCell
{
    int code = -1;
    size_t start = 0;
    size_t end = 0;
    int page = -1; // the code page whose table the line is a row of; -1 for Latin-1's
};

// The cell at `offset` in a line of a pane; code -1 when the line is not row `row` of the table
// exactly, in Latin-1 or in a code page (the user edited it, or it is other text).
TableCell TableCellAt(const UnicodeString &line, int row, size_t offset);
