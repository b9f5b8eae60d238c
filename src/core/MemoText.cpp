#include "MemoText.h"

namespace {

constexpr char16_t kControlPictures = 0x2400; // SYMBOL FOR NULL; the C0 symbols follow in order
constexpr char16_t kSymbolForDelete = 0x2421;
constexpr char16_t kUnprintable = 0x25AF;     // WHITE VERTICAL RECTANGLE, for C1 and separators

bool IsLineBreak(const UnicodeString &text, size_t i)
{
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
}

} // namespace

char16_t MemoDisplayChar(char16_t c)
{
    if (c == u'\t')
        return c;
    if (c < 0x20)
        return static_cast<char16_t>(kControlPictures + c);
    if (c == 0x7F)
        return kSymbolForDelete;
    if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029)
        return kUnprintable;
    return c;
}

UnicodeString MemoDisplayText(const UnicodeString &text)
{
    UnicodeString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsLineBreak(text, i)) {
            out.push_back(MemoDisplayBreak);
            ++i;
        } else {
            out.push_back(MemoDisplayChar(text[i]));
        }
    }
    return out;
}

size_t MemoTextSpan(const UnicodeString &text, size_t start, size_t displayCount)
{
    size_t i = start;
    for (; displayCount > 0 && i < text.size(); --displayCount)
        i += IsLineBreak(text, i) ? 2 : 1;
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
