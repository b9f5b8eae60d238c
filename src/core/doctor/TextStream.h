#pragma once

// The doctor behind the command line: what a text's bytes are (a byte-order mark, the code page
// named, or told by the doctor), the text decoded a piece at a time, repaired line by line, and
// what was done, for the words that tell it.

#include "EncodingDoctor.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a text's bytes are read.
struct TextReading
{
    enum class Kind {
        Ascii,
        Utf8,
        Utf16LE,
        Utf16BE,
        SingleByte, // in `charset`
        Untold,     // a code page too little tells
    };
    Kind kind = Kind::Ascii;
    Charset charset = Charset::Utf8;
    size_t mark = 0; // bytes of its byte-order mark
};

// The reading of bytes (all of a text where `whole`, else its start or a ByteSample of it), the
// code page `named` where one is. UTF-8 cut inside its last character is still UTF-8.
TextReading ReadingOf(std::string_view bytes, bool whole, std::optional<Charset> named = {});

// The code page that valid UTF-8 was read in before it was saved as UTF-8 (doubly encoded), told
// from its bytes; nullopt where it looks right.
std::optional<Charset> Utf8MisreadFrom(std::string_view bytes);

// Bytes decoded a piece at a time: the bytes of a character cut at a piece's end wait for the
// next piece. Bytes not of the encoding become U+FFFD (UTF-8) or the control character of their
// number (a byte a code page leaves undefined), and are counted.
class PieceDecoder
{
public:
    explicit PieceDecoder(const TextReading &reading) : m_reading(reading) {}
    UnicodeString Decode(std::string bytes, bool last);
    // Places that are not UTF-8, or bytes the code page leaves undefined, decoded so far.
    size_t Invalid() const { return m_invalid; }

private:
    TextReading m_reading;
    std::string m_held;
    size_t m_invalid = 0;
};

// A text repaired by a plan line by line into UTF-8, given a piece at a time: a piece is taken up
// to its last line break (or, in a line longer than a piece, to a character every misreading
// keeps, ASCII); the rest waits for the next.
class PieceRepair
{
public:
    explicit PieceRepair(RepairPlan plan) : m_plan(std::move(plan)) {}
    // The UTF-8 of what the piece lets be repaired now; all that is left where `last`.
    std::string Take(UnicodeString text, bool last);
    const RepairedLines &Done() const { return m_done; }

private:
    RepairPlan m_plan;
    RepairedLines m_done;
    UnicodeString m_waiting;
};

// What was done to a text, for the words that tell it.
struct RepairReport
{
    enum class Kind {
        Invalid,       // bytes not of the encoding, `count` places
        CannotTell,    // too little tells whether the text was misread: left as it is
        NotRestorable, // looks misread, but no repair restores it
        Partly,        // repaired by `chain`, `count` characters not restored
        SomeLines,     // `changed` of `lines` lines repaired by `chain`
        Repaired,      // repaired whole by `chain`
        Right,         // looks right
    };
    Kind kind = Kind::Right;
    std::optional<Charset> convertedFrom; // a code page, converted to UTF-8
    size_t count = 0;
    size_t changed = 0;
    size_t lines = 0;
    std::vector<Misreading> chain;
};
// `misread`: whether the text looked misread (LooksMisread) where the plan had no chain.
RepairReport ReportRepair(const TextReading &reading, const PieceDecoder &decoder,
                          const RepairPlan &plan, bool misread, const RepairedLines &done);
