#include "TextDecode.h"

#include "TextCodec.h"

#include <utility>

DetectedEncoding DetectEncoding(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return {TextEncoding::Utf8, 3};
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return {TextEncoding::Utf16LE, 2};
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return {TextEncoding::Utf16BE, 2};
    return {TextEncoding::Ansi, 0};
}

namespace {

void DecodeUtf16(std::string_view bytes, bool bigEndian, UnicodeString &text)
{
    text.resize(bytes.size() / 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
}

void DecodeAnsi(std::string_view bytes, const AnsiCodePage &ansi, UnicodeString &text)
{
    text.resize(bytes.size());
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = ansi[static_cast<unsigned char>(bytes[i])];
}

// The code units a text gains when each lone CR and lone LF becomes CR LF.
size_t AddedByBreaks(const UnicodeString &text)
{
    size_t added = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        else if (text[i] == u'\r' || text[i] == u'\n')
            ++added;
    }
    return added;
}

// Makes every lone CR and lone LF CR LF within the text's own buffer, working from the end.
// A CR pairs only with the LF after it, so the pairs found backwards are the pairs found forwards.
void ExpandBreaks(UnicodeString &text, size_t added)
{
    size_t from = text.size();
    text.resize(from + added);
    size_t to = text.size();
    while (from > 0) {
        const char16_t c = text[--from];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\n' && from > 0 && text[from - 1] == u'\r')
                --from;
            text[--to] = u'\n';
            text[--to] = u'\r';
        } else {
            text[--to] = c;
        }
    }
}

} // namespace

UnicodeString NormalizeLineBreaks(UnicodeString text)
{
    if (const size_t added = AddedByBreaks(text))
        ExpandBreaks(text, added);
    return text;
}

UnicodeString DecodeText(std::string_view bytes, const AnsiCodePage &ansi)
{
    const DetectedEncoding detected = DetectEncoding(bytes);
    const std::string_view body = bytes.substr(detected.markLength);
    UnicodeString text;
    // Room for the worst case, every code unit a lone break, so that the breaks are made CR LF
    // in place. Pages never written are never touched, so the spare room costs no memory.
    text.reserve(2 * body.size());
    switch (detected.encoding) {
    case TextEncoding::Utf8:
        if (!Utf8ToUtf16(body, text))
            return {};
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        DecodeUtf16(body, detected.encoding == TextEncoding::Utf16BE, text);
        break;
    case TextEncoding::Ansi:
        DecodeAnsi(body, ansi, text);
        break;
    }
    return NormalizeLineBreaks(std::move(text));
}
