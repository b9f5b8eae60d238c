#pragma once

#include "UnicodeString.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The encodings Czech texts are written in (UTF-8 to Mac CE) and, wrongly, read as (all of them).
enum class Charset {
    Utf8,
    Windows1250,
    Iso8859_2,
    Cp852,
    Kamenicky,
    MacCe,
    Windows1252,
    Iso8859_1,
    Cp437,
};

// iconv's name: "UTF-8", "CP1250", "ISO-8859-2", "CP852", "KEYBCS2", "MAC-CENTRALEUROPE", ...
const char *IconvName(Charset charset);
// The name the program gives it: "UTF-8", "Windows-1250", "ISO 8859-2", "Kamenický", ...
UnicodeString CharsetLabel(Charset charset);

// What the charset of a long text is told by: its lines that hold a byte past ASCII, each cut
// to at most 4 KiB where a character starts, in order, up to `most` bytes, from wherever in the
// text they stand; a text of at most `most` bytes, as it is. Given a piece at a time, in memory
// that does not grow with the text.
class ByteSample
{
public:
    explicit ByteSample(size_t most) : m_most(most) {}
    void Add(std::string_view piece);
    // The sample, once the whole text has been added; whether it is the text as it is.
    std::string Take();
    bool Whole() const { return m_size <= m_most; }

private:
    void EndLine();
    size_t m_most;
    size_t m_size = 0;
    std::string m_text;   // the text as it is, while it fits
    std::string m_sample; // the lines that tell
    std::string m_line;   // the line not yet ended
};

// What an answer of the doctor rests on: how many characters past ASCII tell it (in the words a
// repair changes; telling a charset, the bytes past ASCII) and by how much, in hundredths of the
// natural logarithm of a likelihood, it leads the next best answer, the text as it stands among
// them. An answer whose evidence does not suffice is not given: the doctor abstains.
struct Evidence
{
    enum class Kind {
        Utf8,    // a repair that undoes UTF-8 misread: its bytes make valid UTF-8 again
        OneByte, // a repair between charsets of a byte a character
        // the same, of a text that holds control characters, which no text is written with,
        // all of which it turns into text ("mo\u009Eno", Windows-1250's "ž" read as Latin-1)
        Controls,
        Charset, // the charset bytes were written in
    };
    Kind kind = Kind::OneByte;
    size_t characters = 0;
    long lead = 0;
};
bool EvidenceSuffices(const Evidence &evidence);

// The single-byte charset that bytes without a byte-order mark, neither ASCII nor UTF-8, were
// written in: the one whose reading's words past ASCII read best, in the language that reads
// them best (Czech's known words count too), where it leads every reading that differs by a margin
// enough for the characters past ASCII that tell them apart; of charsets that read it alike,
// Windows-1252 for a West European language's text, else the commonest. nullopt where it cannot be
// told: no reading reads as a language, or the evidence does not suffice (`weighed` tells what it
// was; `abstain` false answers all the same, for measuring the margins).
std::optional<Charset> TellSingleByte(std::string_view bytes, Evidence *weighed = nullptr,
                                      bool abstain = true);

// A text written in one encoding and read as another.
struct Misreading
{
    Charset written;
    Charset read;
    bool operator==(const Misreading &other) const
    {
        return written == other.written && read == other.read;
    }
};

// Misreadings, in the order they happened, that garbled a text, and how the text starts without
// them.
struct EncodingRepair
{
    std::vector<Misreading> chain;
    UnicodeString start;
    // Places where the misreading lost a byte (dropped, or written as '?' or U+FFFD) that the
    // repair cannot tell, left as U+FFFD, in the part of the text judged.
    size_t unrestored = 0;
};

// The chains of at most two misreadings that best explain a text as the user sees it, best
// first, at most `most`; none where the text looks right or the evidence does not suffice
// (`cannotTell`). A long text is judged by a sample.
struct EncodingVerdict
{
    std::vector<EncodingRepair> repairs;
    bool cannotTell = false;
    Evidence evidence; // of the best repair, weighed whether it sufficed or not
};
EncodingVerdict WeighRepairs(const UnicodeString &seen, size_t most = 3, bool abstain = true);
std::vector<EncodingRepair> RepairEncoding(const UnicodeString &seen, size_t most = 3);

// Whether the text reads badly in every language the doctor knows (where a misreading shows:
// the words past ASCII).
bool ReadsBadly(const UnicodeString &seen);
// Whether it lost characters ('?' or U+FFFD in their place), or reads badly where UTF-8 read in
// a code page could have made it.
bool LooksMisread(const UnicodeString &seen);

// The text of bytes written in a single-byte charset (every charset but UTF-8). A byte the
// charset leaves undefined reads as the control character of its number; CountUndefined counts
// them.
UnicodeString DecodeSingleByte(std::string_view bytes, Charset charset);
size_t CountUndefined(std::string_view bytes, Charset charset);

// The text as it was before the misreadings; nullopt where they cannot have made it. A byte
// that UTF-8 misread lost is restored where its word tells which it was; elsewhere U+FFFD
// stands in its place, counted in `unrestored`.
std::optional<UnicodeString> UndoMisreadings(UnicodeString seen,
                                             const std::vector<Misreading> &chain,
                                             size_t *unrestored = nullptr);

// How to repair a text that may be misread in part (two files joined, one of them misread):
// the chains its lines may need, best first. Where the text was misread as a whole (`whole`,
// by the first chain), a line takes it wherever it reads no worse; otherwise a line takes a
// chain only where it reads clearly better. None where the text looks right.
struct RepairPlan
{
    std::vector<std::vector<Misreading>> chains;
    bool whole = false;
    bool cannotTell = false; // too little evidence to tell whether the text was misread
};
RepairPlan PlanRepair(const UnicodeString &sample);
// The same where the whole text was weighed already.
RepairPlan PlanRepair(const UnicodeString &sample, const EncodingVerdict &verdict);

// A text repaired line by line, and what was done. Pieces of a text, each ending after a line
// break, may be repaired one after another into the same result.
struct RepairedLines
{
    UnicodeString text;
    size_t lines = 0; // that hold a character past ASCII
    size_t changed = 0;
    size_t unrestored = 0;         // as UndoMisreadings counts
    std::vector<Misreading> chain; // the first that a line took
};
void RepairLines(std::u16string_view text, const RepairPlan &plan, RepairedLines &into);

// The same for a text misread whole by one step from UTF-8, into the UTF-8 of the text it
// gives (`into.text` stays as it is): each line that undoes into UTF-8 goes straight there, the
// others (bytes were lost) through RepairLines. False, with `into` untouched, for a plan of any
// other kind. A stream's common case, at a third of the cost of RepairLines and UTF-8 after it.
bool RepairToUtf8(std::u16string_view text, const RepairPlan &plan, RepairedLines &into,
                  std::string &utf8);

// The charset a name means: iconv's, the program's own ("Kamenický", "Mac CE") or a usual alias
// ("windows-1250", "latin2", "IBM852"), case, diacritics, spaces, hyphens and underscores aside.
std::optional<Charset> CharsetNamed(std::string_view name);

// "UTF-8 čtené jako Windows-1250", two steps joined by ", pak "; in other words, each step's
// WRITTEN and READ replaced by the charsets' labels (the command line's, in the user's language).
UnicodeString ChainInWords(const std::vector<Misreading> &chain,
                           std::u16string_view step = u"WRITTEN čtené jako READ",
                           std::u16string_view then = u", pak ");
