#pragma once

#include "UnicodeString.h"

#include <functional>
#include <string_view>

// How a text file's bytes are read, told from its first bytes.
enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Ansi };

struct DetectedEncoding
{
    TextEncoding encoding;
    size_t markLength; // bytes of the byte-order mark, never part of the text
};

DetectedEncoding DetectEncoding(std::string_view bytes);

// Decodes a whole file: strict UTF-8 (any invalid sequence gives the empty text), UTF-16 as raw
// code units (a last odd byte is dropped), else the ANSI code page through `ansi`, which never
// fails. Every line break then becomes CR LF.
using AnsiDecoder = std::function<UnicodeString(std::string_view bytes)>;
UnicodeString DecodeText(std::string_view bytes, const AnsiDecoder &ansi);

// CR LF stays; a lone CR or a lone LF becomes CR LF (so LF CR is two breaks).
UnicodeString NormalizeLineBreaks(const UnicodeString &text);
