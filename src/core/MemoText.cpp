/*
 * Classifies code points by what they cost to lay out, converts a pane's text to and from its
 * clipboard forms, and measures a text against the pane's limits. Both measuring functions go
 * through MeasureUtf16, which hands MeasureUnits accessors into the string, so nothing is copied;
 * they differ only in which line breaks count. FitsMemo then judges the resulting MemoCost, with
 * MemoBytes as its memory estimate.
 */
#include "MemoText.h"

#include "RangeTable.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

struct LayoutRange
{
    char32_t first;
    char32_t last;
    LayoutClass layoutClass;
};

constexpr LayoutRange kLayoutRanges[] = {
#include "LayoutClasses.inc"
};

// The classes of the code points below this, looked up at once.
constexpr char32_t kTabled = 0x800;
constexpr auto kTabledClasses =
    TabulateRanges<LayoutClass, kTabled>(kLayoutRanges, &LayoutRange::layoutClass);

} // namespace

LayoutClass LayoutClassOf(char32_t codePoint)
{
    if (codePoint < kTabled)
        return kTabledClasses[codePoint];
    const auto *after =
        std::upper_bound(std::begin(kLayoutRanges), std::end(kLayoutRanges), codePoint,
                         [](char32_t cp, const LayoutRange &range) { return cp < range.first; });
    // Stepping back needs no check for the table's start only as long as some range begins at or
    // below 0x800, the least code point that gets here. One that falls in a gap after its range is
    // Plain.
    const LayoutRange &range = *(after - 1);
    return codePoint <= range.last ? range.layoutClass : LayoutClass::Plain;
}

UnicodeString MemoClipboardText(const UnicodeString &text)
{
    UnicodeString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Stepping over the CR leaves its LF to be copied: "a\r\nb" gives "a\nb".
        if (MemoBreakAt(text, i))
            ++i;
        out.push_back(text[i]);
    }
    return out;
}

std::string MemoTextToUtf16LE(const UnicodeString &text)
{
    std::string bytes;
    bytes.reserve(2 * text.size());
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

UnicodeString MemoTextFromUtf16LE(std::string_view bytes)
{
    UnicodeString text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Where char is signed, a byte from 0x80 up would sign-extend without the casts: E9 00
        // must give 0x00E9, not 0xFFE9.
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i])
                                                | static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (unit == u'\0')
            break;
        text.push_back(unit);
    }
    return text;
}

UnicodeString MemoPastedText(const UnicodeString &pasted)
{
    const size_t end = std::min(pasted.find(u'\0'), pasted.size());
    UnicodeString out;
    out.reserve(end);
    for (size_t i = 0; i < end;) {
        // A CR just before `end` sees U+0000 as the next unit and so counts as a lone one. Each
        // lone CR or LF adds a unit, so `out` may outgrow what was reserved.
        const size_t lineBreak =
            ReadBreakLength(pasted[i], [&] { return i + 1 < end ? pasted[i + 1] : u'\0'; });
        if (lineBreak == 0) {
            out.push_back(pasted[i++]);
        } else {
            out += MemoLineBreak;
            i += lineBreak;
        }
    }
    return out;
}

namespace {

MemoCost MeasureUtf16(const UnicodeString &text, MemoBreaks breaks)
{
    const auto at = [&text](size_t k) { return text[k]; };
    return MeasureUnits(
        text.size(), [&text, &at](size_t i) { return Utf16UnitAt(i, text.size(), at); },
        [&text, &at](size_t i) { return PrintableRun(i, text.size(), at); }, breaks);
}

} // namespace

MemoCost MeasureMemoText(const UnicodeString &text)
{
    return MeasureUtf16(text, MemoBreaks::AsRead);
}

MemoCost MeasurePaneText(const UnicodeString &text)
{
    return MeasureUtf16(text, MemoBreaks::AsInPane);
}

bool FitsMemo(const MemoCost &cost)
{
    // The display addresses its characters with int; below that, no product here overflows.
    if (cost.units >= static_cast<size_t>(std::numeric_limits<int>::max())
        || cost.heaviestLine > MemoMaxLine || cost.longestLine > MemoMaxLine
        || cost.hiddenRuns > MemoMaxHiddenRuns)
        return false;
    return MemoBytes(cost) <= MemoBudget;
}

size_t MemoBytes(const MemoCost &cost)
{
    // Only the longest line is charged for layout: 1,000 units in 10 lines, the longest of 100,
    // come to 6,000 + 4,480 + 4,400 = 14,880 bytes.
    return MemoUnitCost * cost.units + MemoLineCost * cost.lines
           + MemoLaidOutUnitCost * cost.longestLine;
}
