#include "MemoText.h"

#include <limits>

namespace {

// WHITE VERTICAL RECTANGLE. The window's font has it, so a line of the table keeps the font's
// height; the Unicode control pictures would come from a taller fallback font, too small to
// read at 8 points, and the table's 32 rows would no longer fit the pane.
constexpr char16_t kUnprintable = 0x25AF;

} // namespace

char16_t MemoDisplayChar(char16_t c)
{
    if (c == u'\t')
        return c;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
        return kUnprintable;
    return c;
}

UnicodeString MemoDisplayText(const UnicodeString &text)
{
    UnicodeString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (MemoBreakAt(text, i)) {
            out.push_back(MemoDisplayBreak);
            ++i;
        } else {
            out.push_back(MemoDisplayChar(text[i]));
        }
    }
    return out;
}

size_t MemoLineCount(const UnicodeString &text)
{
    size_t count = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (MemoBreakAt(text, i)) {
            ++count;
            ++i;
        }
    }
    return count + (!text.empty() && !MemoEndsWithBreak(text) ? 1 : 0);
}

UnicodeString MemoLine(const UnicodeString &text, size_t index)
{
    size_t start = 0;
    for (size_t line = 0; line < index; ++line) {
        const size_t end = text.find(u"\r\n", start);
        if (end == UnicodeString::npos)
            return {};
        start = end + 2;
    }
    const size_t end = text.find(u"\r\n", start);
    return text.substr(start, end == UnicodeString::npos ? UnicodeString::npos : end - start);
}

size_t MemoTextSpan(const UnicodeString &text, size_t start, size_t displayCount)
{
    size_t i = start;
    for (; displayCount > 0 && i < text.size(); --displayCount)
        i += MemoBreakAt(text, i) ? 2 : 1;
    return i - start;
}

UnicodeString MemoTypedText(const UnicodeString &displayed)
{
    UnicodeString out;
    out.reserve(displayed.size());
    for (char16_t c : displayed) {
        if (c == MemoParagraphSeparator || c == MemoDisplayBreak)
            out += u"\r\n";
        else
            out.push_back(c);
    }
    return out;
}

UnicodeString MemoClipboardText(const UnicodeString &text)
{
    UnicodeString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (MemoBreakAt(text, i))
            ++i;
        out.push_back(text[i]);
    }
    return out;
}

UnicodeString MemoPastedText(const UnicodeString &pasted)
{
    const size_t end = std::min(pasted.find(u'\0'), pasted.size());
    UnicodeString out;
    out.reserve(end);
    for (size_t i = 0; i < end;) {
        const size_t lineBreak =
            ReadBreakLength(pasted[i], [&] { return i + 1 < end ? pasted[i + 1] : u'\0'; });
        if (lineBreak == 0) {
            out.push_back(pasted[i++]);
        } else {
            out += u"\r\n";
            i += lineBreak;
        }
    }
    return out;
}

MemoCost MeasureMemoText(const UnicodeString &text)
{
    return MeasureUnits(text.size(), [&text](size_t i) { return MemoUnit{text[i], 1}; });
}

bool FitsMemo(const MemoCost &cost)
{
    // The display addresses its characters with int; below that, no product here overflows.
    if (cost.units >= static_cast<size_t>(std::numeric_limits<int>::max())
        || cost.longestLine > MemoMaxLine)
        return false;
    return MemoUnitCost * cost.units + MemoLineCost * cost.lines
               + MemoLaidOutUnitCost * cost.longestLine
           <= MemoBudget;
}
