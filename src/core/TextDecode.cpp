#include "TextDecode.h"

#include "CodePages.h"
#include "TextCodec.h"

#include <algorithm>
#include <utility>

const AnsiCodePage &Windows1250()
{
    static const AnsiCodePage page = [] {
        AnsiCodePage table = CzechCodePages()[0].units;
        for (size_t byte = 0; byte < table.size(); ++byte)
            if (table[byte] == kUndefinedByte)
                table[byte] = static_cast<char16_t>(byte);
        return table;
    }();
    return page;
}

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

// Decodes `count` code units, `unitAt(i)` giving each, with every line break made CR LF.
template <class UnitAt>
void DecodeLines(size_t count, UnitAt unitAt, UnicodeString &text)
{
    size_t i = 0;
    DecodeInBlocks(2 * count, text, [&](char16_t *o) {
        for (const size_t end = std::min(count, i + kDecodeBlock); i < end;) {
            const char16_t unit = unitAt(i);
            const size_t lineBreak =
                ReadBreakLength(unit, [&] { return i + 1 < count ? unitAt(i + 1) : u'\0'; });
            if (lineBreak == 0) {
                *o++ = unit;
                ++i;
            } else {
                *o++ = u'\r';
                *o++ = u'\n';
                i += lineBreak;
            }
        }
        return o;
    });
}

} // namespace

UnicodeString DecodeText(std::string_view bytes, const AnsiCodePage &ansi)
{
    const DetectedEncoding detected = DetectEncoding(bytes);
    const auto *body = reinterpret_cast<const unsigned char *>(bytes.data() + detected.markLength);
    const size_t size = bytes.size() - detected.markLength;
    UnicodeString text;
    switch (detected.encoding) {
    case TextEncoding::Utf8:
        if (!Utf8ToUtf16Lines(std::string_view(bytes).substr(detected.markLength), text))
            return {};
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        // Raw code units; a last odd byte is dropped.
        const bool big = detected.encoding == TextEncoding::Utf16BE;
        DecodeLines(
            size / 2,
            [body, big](size_t i) {
                const unsigned first = body[2 * i], second = body[2 * i + 1];
                return static_cast<char16_t>(big ? first << 8 | second : second << 8 | first);
            },
            text);
        break;
    }
    case TextEncoding::Ansi:
        DecodeLines(
            size, [body, &ansi](size_t i) { return ansi[body[i]]; }, text);
        break;
    }
    return text;
}

MemoCost MeasureEncodedText(std::string_view bytes, const AnsiCodePage &ansi)
{
    const DetectedEncoding detected = DetectEncoding(bytes);
    const auto *body = reinterpret_cast<const unsigned char *>(bytes.data() + detected.markLength);
    const size_t size = bytes.size() - detected.markLength;
    switch (detected.encoding) {
    case TextEncoding::Utf8:
        // A lead byte gives the code point of its sequence; a continuation byte adds nothing;
        // a four-byte sequence gives a surrogate pair.
        return MeasureUnits(size, [body, size](size_t i) {
            const unsigned b = body[i];
            const auto next = [&](size_t k) { return i + k < size ? body[i + k] & 0x3Fu : 0u; };
            if ((b & 0xC0) == 0x80)
                return MemoUnit{static_cast<char16_t>(b), 0, 0};
            if (b >= 0xF0) {
                const char32_t cp = (b & 0x07) << 18 | next(1) << 12 | next(2) << 6 | next(3);
                return MemoUnit{static_cast<char16_t>(b), 2, cp};
            }
            const char32_t cp = b >= 0xE0   ? (b & 0x0F) << 12 | next(1) << 6 | next(2)
                                : b >= 0xC0 ? (b & 0x1F) << 6 | next(1)
                                            : b;
            return MemoUnit{static_cast<char16_t>(cp), 1, cp};
        });
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool big = detected.encoding == TextEncoding::Utf16BE;
        return MeasureUnits(size / 2, [body, big, size](size_t i) {
            return Utf16UnitAt(i, size / 2, [body, big](size_t k) {
                const unsigned first = body[2 * k], second = body[2 * k + 1];
                return static_cast<char16_t>(big ? first << 8 | second : second << 8 | first);
            });
        });
    }
    case TextEncoding::Ansi:
        break;
    }
    return MeasureUnits(size, [body, &ansi](size_t i) {
        return MemoUnit{ansi[body[i]], 1, ansi[body[i]]};
    });
}
