#pragma once

#include "UnicodeString.h"

#include <utility>
#include <vector>

struct CodeInspection;

// What a tip tells of a character, as plain data: the tooltip lays it out for the eye and screen
// readers are given SpokenTip, so both tell the same.
struct CodeTip
{
    UnicodeString heading;    // the figures: "dec 232 · hex E8 · oct 350 · bin 1110 1000"
    UnicodeString glyph;      // the character, or its abbreviation
    bool abbreviated = false; // the glyph is an abbreviation ("SOH")
    UnicodeString note;       // a short meaning, under the glyph
    std::vector<UnicodeString> lines; // lines of text; an empty one is not shown
    UnicodeString fieldsHeading;      // over the labelled fields
    std::vector<std::pair<UnicodeString, UnicodeString>> fields; // {"Windows-1250", "č  U+010D …"}
};

// The tip of what the inspector found.
CodeTip TipOf(const CodeInspection &inspection);

// The tip as screen readers speak it: the character and what it is first, then its name, then its
// figures, then the rest in the order the tip shows it; sentences joined by ". ".
UnicodeString SpokenTip(const CodeTip &tip);

// What a screen reader says of a character a pane shows as ▯ (a control character): its
// abbreviation and meaning, "SOH, začátek záhlaví", or its Unicode name.
UnicodeString SpokenSymbol(char32_t codePoint);
