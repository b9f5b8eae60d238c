#include "TextCodec.h"

#include "LineBreaks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Decodes one well-formed UTF-8 sequence at bytes[i]; returns its length, or 0.
size_t DecodeOne(std::string_view bytes, size_t i, char32_t &cp)
{
    const auto b = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = b(i);
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    size_t len;
    char32_t min;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
        cp = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        cp = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > bytes.size())
        return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// What becomes of line breaks in decoding: kept as they are, each made CR LF, or each made one
// LF (as a pane's document holds them; then a U+0000 fails the text too).
enum class Breaks { Kept, CrLf, Lf };

// Decodes UTF-8 into UTF-16 at `o`, ASCII sixteen bytes at a time, writing nothing at or past
// `limit`. An ill-formed sequence fails the whole text when strict, else becomes U+FFFD. Returns
// the end of the output, or nullptr when it failed or would pass the limit. Without Lf, the
// output needs room for a code unit a byte, and with CrLf one more for each lone line break.
template <Breaks Form>
char16_t *Decode(std::string_view bytes, bool strict, char16_t *o, const char16_t *limit)
{
    const auto *const begin = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = begin + bytes.size();
    const auto *p = begin;
    while (p < end) {
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        while (end - p >= 16 && limit - o >= 16) {
            // Sixteen units go out whatever the bytes are: the room is there, and what is not
            // ASCII is written over below.
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 8), _mm_unpackhi_epi8(chunk, zero));
            auto special = static_cast<unsigned>(_mm_movemask_epi8(chunk));
            if (Form != Breaks::Kept)
                special |= static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r')),
                                                   _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n')))));
            if (Form == Breaks::Lf)
                special |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, zero)));
            if (special == 0) {
                p += 16;
                o += 16;
                continue;
            }
            const auto ascii = static_cast<unsigned>(__builtin_ctz(special));
            p += ascii;
            o += ascii;
            break;
        }
        if (p == end)
            break;
#endif
        const unsigned char lead = *p;
        // A sequence of four bytes gives two units, and so may a line break made CR LF; fewer
        // than four bytes left give one U+FFFD at most.
        if (limit - o < 2 && (limit == o || (lead >= 0xF0 && end - p >= 4) || Form == Breaks::CrLf))
            return nullptr;
        if (lead < 0x80) {
            if (Form == Breaks::Lf && lead == 0)
                return nullptr;
            const size_t lineBreak =
                Form != Breaks::Kept
                    ? ReadBreakLength(lead, [p, end] { return end - p >= 2 ? p[1] : 0; })
                    : 0;
            if (lineBreak != 0) {
                if (Form == Breaks::CrLf)
                    *o++ = u'\r';
                *o++ = u'\n';
                p += lineBreak;
            } else {
                *o++ = lead;
                ++p;
            }
            continue;
        }
        // Two bytes, the most common sequence beyond ASCII in European text.
        if (lead >= 0xC2 && lead <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            *o++ = static_cast<char16_t>((lead & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
            continue;
        }
        char32_t cp;
        const size_t len = DecodeOne(bytes, static_cast<size_t>(p - begin), cp);
        if (len == 0) {
            if (strict)
                return nullptr;
            *o++ = kReplacement;
            ++p;
            continue;
        }
        if (cp < 0x10000) {
            *o++ = static_cast<char16_t>(cp);
        } else {
            cp -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        p += len;
    }
    return o;
}

bool Decode(std::string_view bytes, bool strict, UnicodeString &out)
{
    out.resize(bytes.size());
    const char16_t *end = Decode<Breaks::Kept>(bytes, strict, out.data(), out.data() + out.size());
    if (!end)
        return false;
    out.resize(static_cast<size_t>(end - out.data()));
    return true;
}

} // namespace

bool Utf8ToUtf16Lines(std::string_view bytes, UnicodeString &out)
{
    return DecodeInBlocks(2 * bytes.size(), out, [&bytes](char16_t *buffer) -> char16_t * {
        const char16_t *limit = buffer + kDecodeBlockRoom;
        size_t size = std::min(kDecodeBlock, bytes.size());
        if (size < bytes.size()) {
            // Neither a UTF-8 sequence nor a CR LF pair is cut in two.
            for (int back = 0; back < 3 && (static_cast<unsigned char>(bytes[size]) & 0xC0) == 0x80;
                 ++back)
                --size;
            if (ReadBreakLength(bytes[size - 1], [&] { return bytes[size]; }) == 2)
                --size;
        }
        char16_t *end = Decode<Breaks::CrLf>(bytes.substr(0, size), true, buffer, limit);
        bytes.remove_prefix(size);
        return end;
    });
}

bool IsUtf8(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        std::uint64_t eight;
        if (i + 8 <= n && (std::memcpy(&eight, p + i, 8), (eight & 0x8080808080808080u) == 0)) {
            i += 8;
            continue;
        }
        const unsigned lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The second byte's range shuts out overlong forms, surrogates and code points past
        // U+10FFFF.
        size_t length = 2;
        unsigned low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        else
            return false;
        if (i + length > n || p[i + 1] < low || p[i + 1] > high)
            return false;
        for (size_t k = 2; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

std::optional<UnicodeString> Utf8ToUtf16(std::string_view bytes)
{
    UnicodeString out;
    if (!Decode(bytes, true, out))
        return std::nullopt;
    return out;
}

char16_t *Utf8ToShownLines(std::string_view bytes, char16_t *out, const char16_t *limit)
{
    return Decode<Breaks::Lf>(bytes, true, out, limit);
}

UnicodeString Utf8ToUtf16Lenient(std::string_view bytes)
{
    UnicodeString out;
    Decode(bytes, false, out);
    return out;
}

// Fresh memory costs a fault for each page first written, which for a large text takes longer
// than decoding it; large pages take one fault for 512 small ones. Only a hint.
void PreferLargePages(void *begin, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr size_t kLarge = size_t(2) << 20;
    auto *start = static_cast<char *>(begin);
    const size_t skip = (kLarge - reinterpret_cast<std::uintptr_t>(start) % kLarge) % kLarge;
    if (bytes > skip + kLarge)
        (void)::madvise(start + skip, (bytes - skip) / kLarge * kLarge, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}

std::string Utf16ToUtf8(const UnicodeString &text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}
