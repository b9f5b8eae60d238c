// Decoding a file's bytes, checked against iconv: valid UTF-8 must decode to what iconv gives,
// invalid UTF-8 to the empty text (and the UTF-8 check must take what iconv takes), and UTF-16 and
// Windows-1250 to iconv's result wherever iconv accepts the input (it rejects lone surrogates,
// which the decoder keeps as they are). Line breaks are then made CR LF by a plain forward loop.
#include "TextCodec.h"
#include "TextDecode.h"

#include <cstdint>
#include <cstdlib>
#include <iconv.h>
#include <optional>
#include <string_view>

namespace {

// iconv's text for the bytes, as UTF-16 code units; nullopt when it rejects them.
std::optional<UnicodeString> Iconv(const char *from, std::string_view bytes)
{
    iconv_t cd = iconv_open("UTF-16LE", from);
    if (cd == iconv_t(-1))
        std::abort();
    std::string out(bytes.size() * 4 + 4, '\0');
    char *in = const_cast<char *>(bytes.data());
    char *to = out.data();
    size_t inLeft = bytes.size(), outLeft = out.size();
    const bool ok = iconv(cd, &in, &inLeft, &to, &outLeft) != size_t(-1);
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    UnicodeString text((out.size() - outLeft) / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(static_cast<unsigned char>(out[2 * i])
                           | static_cast<unsigned char>(out[2 * i + 1]) << 8);
    return text;
}

UnicodeString CrLf(const UnicodeString &text)
{
    UnicodeString out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            out += u"\r\n";
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Windows-1250 by iconv, one byte at a time; its five undefined bytes pass as C1 code points.
AnsiCodePage IconvWindows1250()
{
    AnsiCodePage page{};
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const auto unit = Iconv("WINDOWS-1250", std::string_view(&c, 1));
        page[size_t(byte)] = unit && unit->size() == 1 ? (*unit)[0] : char16_t(byte);
    }
    return page;
}

// iconv stops at an odd last byte; the decoder drops it.
std::string_view Even(std::string_view bytes)
{
    return bytes.substr(0, bytes.size() & ~size_t(1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const AnsiCodePage ansi = IconvWindows1250();
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const UnicodeString text = DecodeText(bytes, ansi);

    std::optional<UnicodeString> expected;
    switch (DetectEncoding(bytes).encoding) {
    case TextEncoding::Utf8:
        expected = Iconv("UTF-8", bytes.substr(3)).value_or(UnicodeString());
        break;
    case TextEncoding::Utf16LE:
        expected = Iconv("UTF-16LE", Even(bytes.substr(2)));
        break;
    case TextEncoding::Utf16BE:
        expected = Iconv("UTF-16BE", Even(bytes.substr(2)));
        break;
    case TextEncoding::Ansi:
        expected.emplace();
        for (unsigned char byte : bytes)
            expected->push_back(ansi[byte]);
        if (auto strict = Iconv("WINDOWS-1250", bytes))
            expected = strict;
        break;
    }
    if (expected && CrLf(*expected) != text)
        std::abort();
    if (IsUtf8(bytes) != Iconv("UTF-8", bytes).has_value())
        std::abort();
    return 0;
}
