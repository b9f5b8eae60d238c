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

// The code units that making each lone CR and lone LF CR LF adds to a text of bytes. Plain
// counts, which the compiler vectorises.
size_t LoneBreaks(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t n = bytes.size();
    size_t breaks = 0, pairs = 0;
    for (size_t i = 0; i < n; ++i)
        breaks += (p[i] == '\r') + (p[i] == '\n');
    for (size_t i = 0; i + 1 < n; ++i)
        pairs += (p[i] == '\r') & (p[i + 1] == '\n');
    return breaks - 2 * pairs;
}

void DecodeAnsi(std::string_view bytes, const AnsiCodePage &ansi, UnicodeString &text)
{
    text.reserve(bytes.size() + LoneBreaks(bytes));
    PreferLargePages(text);
    text.resize(text.capacity());
    char16_t *o = text.data();
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\r' || byte == '\n') {
            *o++ = u'\r';
            *o++ = u'\n';
            if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            *o++ = ansi[byte];
        }
    }
    text.resize(static_cast<size_t>(o - text.data()));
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
    // The 8-bit encodings make their line breaks CR LF as they decode; UTF-16 afterwards.
    switch (detected.encoding) {
    case TextEncoding::Utf8:
        if (!Utf8ToUtf16Lines(body, text))
            return {};
        return text;
    case TextEncoding::Ansi:
        DecodeAnsi(body, ansi, text);
        return text;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        break;
    }
    // Room for the worst case, every code unit a lone break, so that the breaks are made CR LF
    // in place. Pages never written are never touched, so the spare room costs no memory.
    text.reserve(body.size());
    DecodeUtf16(body, detected.encoding == TextEncoding::Utf16BE, text);
    return NormalizeLineBreaks(std::move(text));
}

MemoCost MeasureEncodedText(std::string_view bytes)
{
    const DetectedEncoding detected = DetectEncoding(bytes);
    const auto *body = reinterpret_cast<const unsigned char *>(bytes.data() + detected.markLength);
    const size_t size = bytes.size() - detected.markLength;
    switch (detected.encoding) {
    case TextEncoding::Utf8:
        // A continuation byte adds nothing; a four-byte sequence gives a surrogate pair.
        return MeasureUnits(size, [body](size_t i) {
            const unsigned char b = body[i];
            return MemoUnit{b, size_t((b & 0xC0) == 0x80 ? 0 : b >= 0xF0 ? 2 : 1)};
        });
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool big = detected.encoding == TextEncoding::Utf16BE;
        return MeasureUnits(size / 2, [body, big](size_t i) {
            const unsigned first = body[2 * i], second = body[2 * i + 1];
            return MemoUnit{static_cast<char16_t>(big ? first << 8 | second : second << 8 | first),
                            1};
        });
    }
    case TextEncoding::Ansi:
        break;
    }
    return MeasureUnits(size, [body](size_t i) { return MemoUnit{body[i], 1}; });
}
