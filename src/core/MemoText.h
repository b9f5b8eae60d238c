#pragma once

#include "Graphemes.h"
#include "LineBreaks.h"
#include "MemoCost.h"
#include "UnicodeString.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// A text pane displays its text with each CR LF pair as a line break, and every other control
// character as a visible symbol in its place, so that a lone CR or LF does not break the
// displayed line. The display keeps the real code unit beside each symbol.

// In a pane's text, a line ends with CR LF.
constexpr std::u16string_view MemoLineBreak = u"\r\n";

// Is there a line break at `i`?
inline bool MemoBreakAt(const UnicodeString &text, size_t i)
{
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
}

// WHITE VERTICAL RECTANGLE. The window's font has it, so a line of the table keeps the font's
// height; the Unicode control pictures would come from a taller fallback font, too small to
// read at 8 points, and the table's 32 rows would no longer fit the pane.
constexpr char16_t MemoHiddenSymbol = 0x25AF;

// Does the display show the symbol in place of this code unit (where it is no line break)? The
// control characters, and every character Qt's document takes for the end of a block or frame:
// a text holding one keeps it as it is, not as a line break.
constexpr bool MemoHides(char16_t c)
{
    return c != u'\t'
           && (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0xFDD0
               || c == 0xFDD1);
}

// Qt shapes a grapheme cluster as one, in time that grows with the square of its length: marks,
// joiners and the like stacked without end keep a window busy for minutes. A pane shows no
// cluster longer than this (a character and the 30 that Unicode's Stream-Safe Text Format lets
// stack on it); a code point that would make one longer is shown as the symbol, as a control
// character is, and begins a new cluster.
constexpr size_t MemoLongestCluster = 31;

// Follows what a pane shows of one line, a code point at a time: the symbol in place of a
// control character and of a code point that would make its cluster too long.
class MemoLineWalk
{
public:
    // Takes the next code point, of `units` code units; gives whether each is shown as the
    // symbol.
    bool Hides(char32_t codePoint, size_t units)
    {
        if (units == 1 && MemoHides(static_cast<char16_t>(codePoint))) {
            m_clusters.Take(GraphemeClass::Other);
            return true;
        }
        const GraphemeClass next = GraphemeClassOf(codePoint);
        if (m_clusters.ClusterLength() >= MemoLongestCluster && m_clusters.Joins(next)) {
            for (size_t k = 0; k < units; ++k)
                m_clusters.Take(GraphemeClass::Other);
            return true;
        }
        m_clusters.Take(next);
        return false;
    }

    // Takes a run of printable ASCII, which it shows as itself; false, taking none, where it
    // would not show the first as itself.
    bool TakePrintable() { return m_clusters.TakeOthers(); }

private:
    GraphemeWalk m_clusters;
};

// The code point that starts at `i` of UTF-16 text, and its length in units: a surrogate pair
// is one code point of two units, a lone surrogate one of its own.
inline char32_t CodePointAt(const UnicodeString &text, size_t i, size_t &units)
{
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00
        && text[i + 1] < 0xE000) {
        units = 2;
        return 0x10000 + (char32_t(unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    units = 1;
    return unit;
}

// Splits a pane's text into what the display holds, in order: `shown(from, to)` for the code
// units [from, to) that it shows as themselves (a CR there always begins a line break, shown as
// one), and `hidden(unit, count)` for a run of `count` equal code units, each shown as the
// symbol. `walk` is where the line the text begins in stands before it; where its last line
// stands after it is given back.
template <class Shown, class Hidden>
MemoLineWalk ForEachMemoRun(const UnicodeString &text, Shown shown, Hidden hidden,
                            MemoLineWalk walk = MemoLineWalk())
{
    size_t start = 0; // the first unit not handed on yet
    char16_t runUnit = 0;
    size_t runCount = 0;
    const auto endRun = [&] {
        if (runCount != 0)
            hidden(runUnit, runCount);
        runCount = 0;
    };
    const auto hide = [&](size_t at) {
        if (runCount != 0 && text[at] == runUnit) {
            ++runCount;
        } else {
            endRun();
            if (start < at)
                shown(start, at);
            runUnit = text[at];
            runCount = 1;
        }
        start = at + 1;
    };
    for (size_t i = 0; i < text.size();) {
        if (MemoBreakAt(text, i)) {
            endRun();
            walk = MemoLineWalk();
            i += 2;
            continue;
        }
        size_t units = 1;
        const char32_t codePoint = CodePointAt(text, i, units);
        if (walk.Hides(codePoint, units)) {
            for (size_t k = 0; k < units; ++k)
                hide(i + k);
        } else {
            endRun();
        }
        i += units;
    }
    endRun();
    if (start < text.size())
        shown(start, text.size());
    return walk;
}

// A piece of a pane's text as the clipboard gets it: every CR LF as LF, the Linux convention;
// every other code unit, control characters included, as itself.
UnicodeString MemoClipboardText(const UnicodeString &text);

// A piece of a pane's text as the pane's own clipboard type holds it, exactly: UTF-16 in little
// endian, whatever the machine's byte order; and back, up to a U+0000 (a last odd byte dropped).
std::string MemoTextToUtf16LE(const UnicodeString &text);
UnicodeString MemoTextFromUtf16LE(std::string_view bytes);

// What pasted text adds to a pane's text: itself up to its first U+0000, with each line break
// (CR LF, a lone CR or a lone LF) as CR LF.
UnicodeString MemoPastedText(const UnicodeString &pasted);

MemoCost MeasureMemoText(const UnicodeString &text);

// What a pane's own text costs it as it stands: only CR LF ends a line, and a lone CR or LF
// counts as the symbol it shows (the table holds both).
MemoCost MeasurePaneText(const UnicodeString &text);

// One code unit of a text being measured, or of the bytes it will be decoded from: the code
// unit it gives where that is one (a byte that gives none, or a surrogate pair, stands for
// itself), how many code units of the decoded text it gives, and the code point it begins
// (where it gives any).
struct MemoUnit
{
    char16_t value;
    size_t weight;
    char32_t codePoint;
};

// The unit at `i` of UTF-16 text, `at(k)` giving the code unit at k < count: a surrogate pair
// is one code point of two units, given by its first.
template <class At>
MemoUnit Utf16UnitAt(size_t i, size_t count, At at)
{
    const char16_t unit = at(i);
    const auto high = [](char16_t c) { return c >= 0xD800 && c < 0xDC00; };
    const auto low = [](char16_t c) { return c >= 0xDC00 && c < 0xE000; };
    if (high(unit) && i + 1 < count && low(at(i + 1)))
        return {unit, 2, 0x10000 + (char32_t(unit - 0xD800) << 10) + (at(i + 1) - 0xDC00)};
    if (low(unit) && i > 0 && high(at(i - 1)))
        return {unit, 0, 0};
    return {unit, 1, unit};
}

// Is this unit printable ASCII?
constexpr bool IsPrintableAscii(char32_t unit)
{
    return unit >= 0x20 && unit < 0x7F;
}

// How many units from `i` on are printable ASCII, `at(k)` giving the unit at k < count.
template <class At>
size_t PrintableRun(size_t i, size_t count, At at)
{
    size_t end = i;
    while (end < count && IsPrintableAscii(at(end)))
        ++end;
    return end - i;
}

// How a text being measured breaks its lines: as a file read into a pane (CR LF, a lone CR or a
// lone LF), or as a pane's own text (CR LF alone; a lone CR or LF is a character it shows as
// the symbol).
enum class MemoBreaks { AsRead, AsInPane };

// Measures `count` units, `unitAt(i)` giving each, without building the text. `printableRun(i)`
// gives how many from `i` on are printable ASCII, each giving one code unit of its value: they
// are taken together.
template <class UnitAt, class PrintableRunAt>
MemoCost MeasureUnits(size_t count, UnitAt unitAt, PrintableRunAt printableRun,
                      MemoBreaks breaks = MemoBreaks::AsRead)
{
    // A unit no run of symbols holds: after a surrogate pair shown as two symbols, the next
    // symbol begins a run of its own.
    constexpr char16_t kPairShown = 0xDFFF;
    MemoCost cost;
    size_t line = 0;
    size_t weight = 0;   // of the line so far
    bool joined = false; // the last code point was a zero width joiner
    char16_t hidden = 0; // the unit of the run of symbols the last unit is in; 0 for none
    MemoLineWalk walk;
    const auto endLine = [&] {
        cost.longestLine = std::max(cost.longestLine, line);
        cost.heaviestLine = std::max(cost.heaviestLine, weight);
        line = weight = 0;
        hidden = 0;
        joined = false;
        walk = MemoLineWalk();
    };
    for (size_t i = 0; i < count; ++i) {
        if (const size_t run = printableRun(i); run != 0 && walk.TakePrintable()) {
            cost.units += run;
            line += run;
            weight += run;
            hidden = 0;
            joined = false;
            i += run - 1;
            continue;
        }
        const MemoUnit unit = unitAt(i);
        if (unit.value == u'\0')
            break;
        size_t lineBreak = ReadBreakLength(
            unit.value, [&] { return i + 1 < count ? unitAt(i + 1).value : u'\0'; });
        if (breaks == MemoBreaks::AsInPane && lineBreak == 1)
            lineBreak = 0;
        if (lineBreak != 0) {
            i += lineBreak - 1;
            cost.units += 2;
            ++cost.lines;
            endLine();
            continue;
        }
        if (unit.weight == 0)
            continue;
        cost.units += unit.weight;
        line += unit.weight;
        if (walk.Hides(unit.codePoint, unit.weight)) {
            weight += unit.weight;
            if (unit.weight == 2) {
                cost.hiddenRuns += 2;
                hidden = kPairShown;
            } else {
                cost.hiddenRuns += unit.value != hidden ? 1 : 0;
                hidden = unit.value;
            }
            joined = false;
            continue;
        }
        hidden = 0;
        const LayoutClass layoutClass = LayoutClassOf(unit.codePoint);
        const GraphemeClass stacking = GraphemeClassOf(unit.codePoint);
        if (layoutClass == LayoutClass::Wide)
            weight += unit.weight * MemoWideWeight;
        else if (layoutClass == LayoutClass::Complex)
            weight += unit.weight * MemoComplexWeight;
        else if (stacking == GraphemeClass::Extend || stacking == GraphemeClass::SpacingMark)
            weight += unit.weight * MemoMarkWeight;
        else if (layoutClass == LayoutClass::Pictograph && joined)
            weight += unit.weight * MemoJoinedWeight;
        else
            weight += unit.weight;
        joined = unit.codePoint == 0x200D;
    }
    endLine();
    return cost;
}
