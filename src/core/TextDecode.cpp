/*
 * Turns a file's bytes into UTF-16 text and measures that text without producing it. DecodeText
 * returns a string with CR LF breaks, DecodeShownText fills a caller's bounded buffer with LF
 * breaks, and MeasureEncodedText only counts. Each starts with DetectEncoding, skips the mark and
 * branches on the result, so the three agree on how the bytes are read. UTF-8 has its own decoders
 * in TextCodec; UTF-16 and the code page share the line break loops here, which see the input only
 * as a function from index to code unit.
 */
#include "TextDecode.h"

#include "CodePages.h"
#include "TextCodec.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <utility>

const AnsiCodePage &Windows1250()
{
    // Built on the first call and kept for the program's life, so references to it may be held. It
    // is a copy: the shared table keeps its undefined marks.
    static const AnsiCodePage page = [] {
        AnsiCodePage table = CzechCodePages()[0].units;
        for (size_t byte = 0; byte < table.size(); ++byte)
            if (table[byte] == kUndefinedByte)
                table[byte] = static_cast<char16_t>(byte);
        return table;
    }();
    return page;
}

// Only a byte-order mark tells: UTF-8 or UTF-16 without one is read in the code page. On input
// shorter than a mark, substr gives what there is and the comparison fails, so an empty file is
// Ansi.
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
    // Kept outside the block function, so that each call goes on where the last one stopped.
    size_t i = 0;
    // The worst case is a text of lone breaks, each one unit in and two out.
    DecodeInBlocks(2 * count, text, [&](char16_t *o) {
        // The look-ahead is bounded by `count`, not `end`, so a CR LF across a block's end is read
        // as one break and the next block starts after its LF. Once `i` reaches `count` nothing is
        // written, and the returned buffer start ends the decoding.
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

// Decodes `count` code units, `unitAt(i)` giving each, as a pane's document holds them: each line
// break one LF. Nullptr at a U+0000, or where the room ends first.
template <class UnitAt>
char16_t *DecodeShownLines(size_t count, UnitAt unitAt, char16_t *o, const char16_t *limit)
{
    for (size_t i = 0; i < count;) {
        const char16_t unit = unitAt(i);
        // One check of the room is enough for each step, as a step writes exactly one unit, even
        // for CR LF.
        if (unit == u'\0' || o == limit)
            return nullptr;
        const size_t lineBreak =
            ReadBreakLength(unit, [&] { return i + 1 < count ? unitAt(i + 1) : u'\0'; });
        *o++ = lineBreak == 0 ? unit : u'\n';
        // An ordinary unit has break length 0 but must still be passed.
        i += std::max<size_t>(lineBreak, 1);
    }
    return o;
}

// How many of `size` bytes are printable ASCII before the first that is not, sixteen at a time.
size_t PrintableBytes(const unsigned char *bytes, size_t size)
{
    size_t i = 0;
#ifdef __SSE2__
    for (; size - i >= 16; i += 16) {
        // Signed, a byte beyond ASCII is below the space.
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
        // Leaves 0x20 to 0x7E, the same range the byte loop below must accept.
        const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(chunk, _mm_set1_epi8(0x1F)),
                                                _mm_cmplt_epi8(chunk, _mm_set1_epi8(0x7F)));
        // Bit k stands for byte k. The inversion also sets the bits above the sixteen, which the
        // mask clears, so a chunk all printable gives 0.
        const auto other = static_cast<unsigned>(~_mm_movemask_epi8(printable)) & 0xFFFFu;
        if (other != 0)
            return i + static_cast<size_t>(__builtin_ctz(other));
    }
#endif
    while (i < size && IsPrintableAscii(bytes[i]))
        ++i;
    return i;
}

// The code unit at `i` of UTF-16 bytes.
char16_t Utf16At(const unsigned char *body, bool big, size_t i)
{
    // `i` counts units, not bytes. The bytes 41 00 give U+0041 in little-endian order and U+4100
    // in big-endian.
    const unsigned first = body[2 * i], second = body[2 * i + 1];
    return static_cast<char16_t>(big ? first << 8 | second : second << 8 | first);
}

// `count` units of UTF-16 bytes as DecodeShownLines decodes them, eight at a time up to a CR
// (the only line break that changes) or a U+0000.
char16_t *DecodeShownUtf16(const unsigned char *body, size_t count, bool big, char16_t *o,
                           const char16_t *limit)
{
    size_t i = 0;
#if defined(__SSE2__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Needs a little-endian machine, where the loaded lanes already are UTF-16LE units; big-endian
    // text has its bytes swapped in each lane. Eight units are stored before they are looked at,
    // hence the test of the room first.
    while (count - i >= 8 && limit - o >= 8) {
        __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(body + 2 * i));
        if (big)
            units = _mm_or_si128(_mm_slli_epi16(units, 8), _mm_srli_epi16(units, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o), units);
        const __m128i special = _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('\r')),
                                             _mm_cmpeq_epi16(units, _mm_setzero_si128()));
        // Two bits for each unit, so the bit index is halved: a CR in the third unit sets bits 4
        // and 5, and 4 / 2 = 2 units come before it.
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(special));
        if (mask == 0) {
            i += 8;
            o += 8;
            continue;
        }
        // Up to the CR or U+0000, written already; then that one.
        i += static_cast<size_t>(__builtin_ctz(mask)) / 2;
        o += static_cast<size_t>(__builtin_ctz(mask)) / 2;
        if (Utf16At(body, big, i) == u'\0')
            return nullptr;
        *o++ = u'\n';
        // The LF of a pair is passed here even when it lies beyond the eight units, so the tail
        // never starts with half a break.
        i += i + 1 < count && Utf16At(body, big, i + 1) == u'\n' ? 2 : 1;
    }
#endif
    // The last units, fewer than eight, or all that is left when the room runs short; this loop
    // also tells whether the room suffices.
    return DecodeShownLines(
        count - i, [body, big, i](size_t k) { return Utf16At(body, big, i + k); }, o, limit);
}

} // namespace

char16_t *DecodeShownText(std::string_view bytes, const AnsiCodePage &ansi, char16_t *out,
                          const char16_t *limit)
{
    const DetectedEncoding detected = DetectEncoding(bytes);
    const auto *body = reinterpret_cast<const unsigned char *>(bytes.data() + detected.markLength);
    const size_t size = bytes.size() - detected.markLength;
    switch (detected.encoding) {
    case TextEncoding::Utf8:
        return Utf8ToShownLines(bytes.substr(detected.markLength), out, limit);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool big = detected.encoding == TextEncoding::Utf16BE;
        return DecodeShownUtf16(body, size / 2, big, out, limit);
    }
    case TextEncoding::Ansi:
        break;
    }
    return DecodeShownLines(
        size, [body, &ansi](size_t i) { return ansi[body[i]]; }, out, limit);
}

UnicodeString DecodeText(std::string_view bytes, const AnsiCodePage &ansi)
{
    const DetectedEncoding detected = DetectEncoding(bytes);
    const auto *body = reinterpret_cast<const unsigned char *>(bytes.data() + detected.markLength);
    const size_t size = bytes.size() - detected.markLength;
    UnicodeString text;
    switch (detected.encoding) {
    case TextEncoding::Utf8:
        // A failed decode may leave part of the text in `text`, so a fresh empty string is
        // returned.
        if (!Utf8ToUtf16Lines(std::string_view(bytes).substr(detected.markLength), text))
            return {};
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        // Raw code units; a last odd byte is dropped.
        const bool big = detected.encoding == TextEncoding::Utf16BE;
        DecodeLines(
            size / 2, [body, big](size_t i) { return Utf16At(body, big, i); }, text);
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
        return MeasureUnits(
            size,
            [body, size](size_t i) {
                const unsigned b = body[i];
                // Past the end it gives 0, so a sequence cut short is never read beyond the bytes.
                const auto next = [&](size_t k) { return i + k < size ? body[i + k] & 0x3Fu : 0u; };
                if ((b & 0xC0) == 0x80)
                    return MemoUnit{static_cast<char16_t>(b), 0, 0};
                if (b >= 0xF0) {
                    // F0 9F 98 80 gives 0x1F000 | 0x600 = U+1F600, counted as two units at its
                    // lead byte.
                    const char32_t cp = (b & 0x07) << 18 | next(1) << 12 | next(2) << 6 | next(3);
                    return MemoUnit{static_cast<char16_t>(b), 2, cp};
                }
                // C4 8D gives 4 << 6 | 0x0D = U+010D.
                const char32_t cp = b >= 0xE0   ? (b & 0x0F) << 12 | next(1) << 6 | next(2)
                                    : b >= 0xC0 ? (b & 0x1F) << 6 | next(1)
                                                : b;
                return MemoUnit{static_cast<char16_t>(cp), 1, cp};
            },
            [body, size](size_t i) { return PrintableBytes(body + i, size - i); });
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool big = detected.encoding == TextEncoding::Utf16BE;
        // Indexed by unit, so the bound passed with it is size / 2, which leaves out a last odd
        // byte just as decoding does.
        const auto at = [body, big](size_t k) { return Utf16At(body, big, k); };
        return MeasureUnits(
            size / 2, [size, &at](size_t i) { return Utf16UnitAt(i, size / 2, at); },
            [size, &at](size_t i) { return PrintableRun(i, size / 2, at); });
    }
    case TextEncoding::Ansi:
        break;
    }
    const auto at = [body, &ansi](size_t k) { return ansi[body[k]]; };
    return MeasureUnits(
        size,
        [&at](size_t i) {
            // One byte is one unit, and that unit is its own code point.
            return MemoUnit{at(i), 1, at(i)};
        },
        [size, &at](size_t i) { return PrintableRun(i, size, at); });
}
