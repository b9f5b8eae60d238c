#pragma once

#include "UnicodeString.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Whether the bytes are strict UTF-8, as Utf8ToUtf16 takes them.
bool IsUtf8(std::string_view bytes);

// Strict UTF-8: nullopt for any ill-formed sequence (overlong forms, surrogates,
// code points above U+10FFFF, truncated sequences).
std::optional<UnicodeString> Utf8ToUtf16(std::string_view bytes);

// The same into `out`, each lone CR and lone LF made CR LF on the way; false (and `out`
// unspecified) when ill-formed.
bool Utf8ToUtf16Lines(std::string_view bytes, UnicodeString &out);

// The same as a pane's document holds it: each line break (CR LF, a lone CR or a lone LF) as one
// LF. Writes nothing at or past `limit`; nullptr when ill-formed, when it holds a U+0000, or when
// it needs more room.
char16_t *Utf8ToShownLines(std::string_view bytes, char16_t *out, const char16_t *limit);

// For texts that must come out whole (messages, the stored form description):
// each ill-formed sequence becomes U+FFFD.
UnicodeString Utf8ToUtf16Lenient(std::string_view bytes);

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const UnicodeString &text);

// Asks for large pages under memory allocated and not yet written: for a large text, writing
// fresh memory a small page at a time costs more than decoding into it.
void PreferLargePages(void *begin, size_t bytes);

// A whole text decoded a block at a time into a buffer that stays in the cache and appended from
// there, so that the text's fresh memory is written once, not cleared and then written.
// `decodeBlock(buffer)` decodes the next block of at most kDecodeBlock input units, at most two
// code units each, and returns the end of what it wrote: the buffer itself once the input is
// done, nullptr when it is ill-formed (then false, and `out` unspecified). `room` is reserved up
// front for the worst case; pages never written are never touched, so spare room costs nothing.
constexpr size_t kDecodeBlock = 4096;
constexpr size_t kDecodeBlockRoom = 2 * kDecodeBlock + 2;

template <class DecodeBlock>
bool DecodeInBlocks(size_t room, UnicodeString &out, DecodeBlock decodeBlock)
{
    char16_t buffer[kDecodeBlockRoom];
    out.clear();
    out.reserve(room);
    PreferLargePages(out.data(), out.capacity() * sizeof(char16_t));
    for (;;) {
        const char16_t *end = decodeBlock(buffer);
        if (end == nullptr)
            return false;
        if (end == buffer)
            return true;
        out.append(buffer, static_cast<size_t>(end - buffer));
    }
}
