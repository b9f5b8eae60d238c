#include "TextDecode.h"

#include "TextCodec.h"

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

UnicodeString DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    UnicodeString text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    return text;
}

} // namespace

UnicodeString NormalizeLineBreaks(const UnicodeString &text)
{
    UnicodeString out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r') {
            out += u"\r\n";
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += u"\r\n";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

UnicodeString DecodeText(std::string_view bytes, const AnsiDecoder &ansi)
{
    const DetectedEncoding detected = DetectEncoding(bytes);
    const std::string_view body = bytes.substr(detected.markLength);
    UnicodeString text;
    switch (detected.encoding) {
    case TextEncoding::Utf8:
        text = Utf8ToUtf16(body).value_or(UnicodeString());
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        text = DecodeUtf16(body, detected.encoding == TextEncoding::Utf16BE);
        break;
    case TextEncoding::Ansi:
        text = ansi(body);
        break;
    }
    return NormalizeLineBreaks(text);
}
