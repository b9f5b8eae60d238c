#pragma once

#include "UnicodeString.h"

#include <vector>

// Finds characters as a Czech user asks for them: by Czech name ("háček", "s s háčkem",
// "pomlčka"), by Unicode name or a part of it ("caron", "en dash", "no-break"), by code ("0x9A",
// "9A" and "154" as that byte in each code page and as a code point, "U+0161", "&scaron;",
// "&#353;", "&#x161;") or by the character itself. It searches every character of the Czech code
// pages and Latin-1, then any other by its Unicode name ("snowman"). Ranked: the character or
// code asked for first, then a name equal to the query, then names whose words match more
// closely; ties in code point order.
std::vector<char32_t> FindCharacters(const UnicodeString &query);

// One result as a line: the character (its abbreviation for a control), its Czech name, its
// code point and Unicode name, and its byte in each code page:
// "š · malé s s háčkem · U+0161 LATIN SMALL LETTER S WITH CARON · Windows-1250 9A (154), …".
UnicodeString FoundLine(char32_t codePoint);
