#pragma once

// The code pages both ways and the misreadings between them: a text written back in the charset
// it was read as, and read as the one it was written in.

#include "EncodingDoctor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace doctor {

// The text's characters in the charset's bytes; false where one has none there.
bool Encode(std::u16string_view text, Charset charset, std::string &bytes);
// The bytes read in the charset; false for invalid UTF-8 (a single-byte charset reads any).
bool Decode(std::string_view bytes, Charset charset, UnicodeString &text);

// The text before the misreading, counting in `unrestored` the places where a byte it lost
// cannot be told; nullopt where this misreading cannot have made it.
std::optional<UnicodeString> Undo(const UnicodeString &text, Misreading misreading,
                                  size_t &unrestored);

// The '?' a converter wrote in place of characters it could not write: those in a run that a
// letter follows, or a character past ASCII but a quote, a dash or a space (no question mark
// stands before a letter). Each is a character the text lost, which no repair restores.
size_t LostMarks(std::u16string_view text);

// Whether a step of the chain undoes UTF-8 misread: the others map a byte to a character.
inline bool ThroughUtf8(const std::vector<Misreading> &chain)
{
    return std::any_of(chain.begin(), chain.end(),
                       [](const Misreading &step) { return step.written == Charset::Utf8; });
}

// What Czech text is written in, and what it is read as.
constexpr std::array<Charset, 6> kWritten = {Charset::Utf8,      Charset::Windows1250,
                                             Charset::Iso8859_2, Charset::Cp852,
                                             Charset::Kamenicky, Charset::MacCe};
constexpr std::array<Charset, 9> kRead = {
    Charset::Utf8,  Charset::Windows1250, Charset::Iso8859_2, Charset::Cp852, Charset::Kamenicky,
    Charset::MacCe, Charset::Windows1252, Charset::Iso8859_1, Charset::Cp437};

} // namespace doctor
