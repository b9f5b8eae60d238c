#pragma once

#include "UnicodeString.h"

#include <optional>
#include <string>
#include <string_view>

// Strict UTF-8: nullopt for any ill-formed sequence (overlong forms, surrogates,
// code points above U+10FFFF, truncated sequences).
std::optional<UnicodeString> Utf8ToUtf16(std::string_view bytes);

// The same into `out`, each lone CR and lone LF made CR LF on the way; false (and `out`
// unspecified) when ill-formed.
bool Utf8ToUtf16Lines(std::string_view bytes, UnicodeString &out);

// For texts that must come out whole (messages, the stored form description):
// each ill-formed sequence becomes U+FFFD.
UnicodeString Utf8ToUtf16Lenient(std::string_view bytes);

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const UnicodeString &text);

// Asks for large pages under the text's capacity, reserved and not yet written: for a large
// text, writing fresh memory a small page at a time costs more than decoding into it.
void PreferLargePages(const UnicodeString &text);
