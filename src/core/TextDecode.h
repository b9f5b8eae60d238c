#pragma once

#include "MemoText.h"
#include "UnicodeString.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

// How a text file's bytes are read, told from its first bytes.
enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Ansi };

struct DetectedEncoding
{
    TextEncoding encoding;
    size_t markLength; // bytes of the byte-order mark, never part of the text
};

DetectedEncoding DetectEncoding(std::string_view bytes);

// A single-byte code page: the code unit of each byte.
using AnsiCodePage = std::array<char16_t, 256>;

// Windows-1250, the code page of Czech text on Windows. The five bytes it leaves undefined stand
// for the C1 control characters of their value.
const AnsiCodePage &Windows1250();

// Decodes a whole file: strict UTF-8 (any invalid sequence gives the empty text), UTF-16 as raw
// code units (a last odd byte is dropped), else the ANSI code page, which never fails. Every
// line break then becomes CR LF.
UnicodeString DecodeText(std::string_view bytes, const AnsiCodePage &ansi);

// What the text that DecodeText gives would cost a pane, read from the bytes without decoding
// them: exact for UTF-16 and the ANSI code page, and for UTF-8 whatever the file holds when
// it is valid (an invalid one decodes to the empty text).
MemoCost MeasureEncodedText(std::string_view bytes, const AnsiCodePage &ansi);

// A file's bytes with what the text they decode to costs a pane, measured from them: the cost
// is never another text's.
class MeasuredFile
{
public:
    MeasuredFile(std::string bytes, const AnsiCodePage &ansi)
        : m_bytes(std::move(bytes))
        , m_ansi(ansi)
        , m_cost(MeasureEncodedText(m_bytes, ansi))
    {}
    std::string_view Bytes() const { return m_bytes; }
    const AnsiCodePage &Ansi() const { return m_ansi; }
    const MemoCost &Cost() const { return m_cost; }
    // The bytes given back once decoded; the cost stays.
    void ReleaseBytes() { std::string().swap(m_bytes); }

private:
    std::string m_bytes;
    const AnsiCodePage &m_ansi;
    MemoCost m_cost;
};

// The code units a pane's document holds of a text of that cost: each line break is one.
constexpr size_t ShownUnits(const MemoCost &cost)
{
    return cost.units - (cost.lines - 1);
}

// DecodeText's text of a whole file as a pane's document holds it where the pane shows each of
// its units as itself (the bytes' MeasureEncodedText counts no runs of symbols): each line break
// one LF. Written at `out`, nothing at or past `limit`; gives the end of what it wrote, or nullptr
// where that is not the whole text (ill-formed UTF-8, a U+0000 that cuts it, or too little room).
char16_t *DecodeShownText(std::string_view bytes, const AnsiCodePage &ansi, char16_t *out,
                          const char16_t *limit);
