#include "TextCodec.h"

#include <cstdint>
#include <cstring>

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
        len = 2; cp = lead & 0x1F; min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3; cp = lead & 0x0F; min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4; cp = lead & 0x07; min = 0x10000;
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

// Decodes UTF-8 into UTF-16, runs of ASCII eight bytes at a time. An ill-formed sequence
// fails the whole text when strict, else becomes U+FFFD.
bool Decode(std::string_view bytes, bool strict, UnicodeString &out)
{
    // No UTF-8 sequence gives more UTF-16 code units than it has bytes.
    out.resize(bytes.size());
    char16_t *o = out.data();
    const auto *const begin = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = begin + bytes.size();
    const auto *p = begin;
    while (p < end) {
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080u)
                break;
            for (int k = 0; k < 8; ++k)
                o[k] = p[k];
            p += 8;
            o += 8;
        }
        if (p == end)
            break;
        if (*p < 0x80) {
            *o++ = *p++;
            continue;
        }
        char32_t cp;
        const size_t len = DecodeOne(bytes, static_cast<size_t>(p - begin), cp);
        if (len == 0) {
            if (strict)
                return false;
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
    out.resize(static_cast<size_t>(o - out.data()));
    return true;
}

} // namespace

bool Utf8ToUtf16(std::string_view bytes, UnicodeString &out)
{
    return Decode(bytes, true, out);
}

std::optional<UnicodeString> Utf8ToUtf16(std::string_view bytes)
{
    UnicodeString out;
    if (!Decode(bytes, true, out))
        return std::nullopt;
    return out;
}

UnicodeString Utf8ToUtf16Lenient(std::string_view bytes)
{
    UnicodeString out;
    Decode(bytes, false, out);
    return out;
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
