#pragma once

// What the Unicode Character Database and HTML call a character, and what Czech does.
struct CodeName
{
    char16_t codePoint;
    const char *name;         // for a control character its name alias
    const char *abbreviation; // the usual one (ECMA-48's for the controls), or empty
    const char *entity;       // HTML's named entity without & and ;, or empty
    const char *czech;    // in UTF-8, "malé s s háčkem", "krátká pomlčka"; empty for controls
    const char *spoken;   // the names Czech typographers and users say, '|' between ("trojtečka")
    const char *keywords; // CLDR's Czech keywords, '|' between ("podtržítko", "křížek")
};

#include <cstddef>

// Known for U+0000 to U+00FF and every character of the Czech code pages; nullptr for others.
const CodeName *CodeNameOf(char32_t codePoint);

// All of them, by code point: `count` entries from the one returned.
const CodeName *AllCodeNames(size_t &count);

// The Unicode name of any other named character (not the controls, not the CJK ideographs and
// Hangul syllables, whose names are their code points); nullptr for one without.
const char *UnicodeNameOf(char32_t codePoint);

// What UnicodeNameOf knows, by code point: `count` entries from the one returned.
struct UnicodeName
{
    char32_t codePoint;
    const char *name;
};
const UnicodeName *AllUnicodeNames(size_t &count);
