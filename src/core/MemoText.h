#pragma once

#include "LineBreaks.h"
#include "UnicodeString.h"

#include <algorithm>
#include <cstddef>

// A text pane keeps its text exactly as it was handed over and displays a derived form of it:
// each CR LF pair is a line break, and every other control character is shown as a visible
// symbol in its place, so that a lone CR or LF does not break the displayed line.
// One displayed character stands for one code unit of the text, a line break for two.

// In a pane's text, a line ends with CR LF: is there one at `i`?
inline bool MemoBreakAt(const UnicodeString &text, size_t i)
{
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
}

inline bool MemoEndsWithBreak(const UnicodeString &text)
{
    return text.size() >= 2 && MemoBreakAt(text, text.size() - 2);
}

// How many lines the pane's text has: a last line without its CR LF counts too.
size_t MemoLineCount(const UnicodeString &text);

// Line `index` of the pane's text, without its CR LF; empty past the last line.
UnicodeString MemoLine(const UnicodeString &text, size_t index);

// Where the display breaks lines.
constexpr char16_t MemoDisplayBreak = u'\n';
// How the display reports a line break in text taken from it.
constexpr char16_t MemoParagraphSeparator = 0x2029;

// The symbol the display shows for a code unit (itself when it is printable, TAB included).
char16_t MemoDisplayChar(char16_t c);

// The whole text as the display shows it.
UnicodeString MemoDisplayText(const UnicodeString &text);

// How many code units of the text, from `start`, the next `displayCount` displayed characters
// stand for (a line break counts two); stops at the end of the text.
size_t MemoTextSpan(const UnicodeString &text, size_t start, size_t displayCount);

// What a run of displayed characters that the user typed or pasted adds to the text:
// itself, with each line break as CR LF.
UnicodeString MemoTypedText(const UnicodeString &displayed);

// A piece of a pane's text as the clipboard gets it: every CR LF as LF, the Linux convention;
// every other code unit, control characters included, as itself.
UnicodeString MemoClipboardText(const UnicodeString &text);

// What pasted text adds to a pane's text: itself up to its first U+0000, with each line break
// (CR LF, a lone CR or a lone LF) as CR LF.
UnicodeString MemoPastedText(const UnicodeString &pasted);

// What a text will cost a pane: its code units and lines once every line break is CR LF, up to
// its first U+0000, and the length of its longest line.
struct MemoCost
{
    size_t units = 0;
    size_t lines = 1;
    size_t longestLine = 0;
};

MemoCost MeasureMemoText(const UnicodeString &text);

// One code unit of a text being measured, or of the bytes it will be decoded from: its value
// where that is U+0000, CR or LF (any other value stands for itself), and how many code units
// of the decoded text it gives.
struct MemoUnit
{
    char16_t value;
    size_t weight;
};

// Measures `count` units, `unitAt(i)` giving each, without building the text.
template <class UnitAt>
MemoCost MeasureUnits(size_t count, UnitAt unitAt)
{
    MemoCost cost;
    size_t line = 0;
    for (size_t i = 0; i < count; ++i) {
        const MemoUnit unit = unitAt(i);
        if (unit.value == u'\0')
            break;
        const size_t lineBreak = ReadBreakLength(
            unit.value, [&] { return i + 1 < count ? unitAt(i + 1).value : u'\0'; });
        if (lineBreak == 0) {
            cost.units += unit.weight;
            line += unit.weight;
            continue;
        }
        i += lineBreak - 1;
        cost.units += 2;
        ++cost.lines;
        cost.longestLine = std::max(cost.longestLine, line);
        line = 0;
    }
    cost.longestLine = std::max(cost.longestLine, line);
    return cost;
}

// The largest text a pane holds, measured on this machine with Qt 6.4. A pane spends about
// 5 bytes on each code unit of its text (the text, its display and Qt's document), about 450
// on each line (a block of Qt's document, most for lines that are empty), and about 45 more on
// each code unit of a line it lays out, which it does a whole line at a time. Charged at
// slightly more than that, nothing it takes costs more than a gigabyte: 64 MiB of 80-character
// lines take 760 MB, a list of a million words about 520 MB.
constexpr size_t MemoBudget = size_t(1) << 30;
constexpr size_t MemoUnitCost = 6;
constexpr size_t MemoLineCost = 448;
constexpr size_t MemoLaidOutUnitCost = 44;
// Laying a line out takes about 0.6 s a million units of it, so a line is also held to two
// million units (some 300 pages of text without a single line break).
constexpr size_t MemoMaxLine = size_t(1) << 21;
bool FitsMemo(const MemoCost &cost);

// No file larger than this can hold a text that fits: even where two bytes give one code unit
// (UTF-16, or four bytes of UTF-8 giving two), a byte-order mark before them.
constexpr size_t MemoMaxFileBytes = 2 * (MemoBudget / MemoUnitCost) + 3;

// Up to this length a line wraps at word boundaries. Qt's wrapping at a word boundary, or
// anywhere when a word is wider than the pane, costs time in the square of a line's length
// when the line has no break point; a pane holding a longer line wraps anywhere.
constexpr size_t MemoWordWrapLimit = 16384;
