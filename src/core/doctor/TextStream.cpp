#include "TextStream.h"

#include "TextCodec.h"
#include "TextDecode.h"

#include <algorithm>

namespace {

bool IsAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) == 0; });
}

// UTF-8 cut inside its last character: valid up to there.
bool IsCutUtf8(std::string_view bytes, bool whole)
{
    size_t cut = bytes.size();
    for (size_t back = 0; back < 3 && cut > 0; ++back) {
        const auto b = static_cast<unsigned char>(bytes[cut - 1]);
        --cut;
        if ((b & 0xC0) != 0x80)
            break;
    }
    // A cut character counts only after others that show the text is UTF-8: a word in a
    // code page may well end in a byte that starts one.
    return (!whole || cut + 4 > bytes.size()) && cut < bytes.size()
           && !IsAscii(bytes.substr(0, cut)) && Utf8ToUtf16(bytes.substr(0, cut));
}

// How many times `what` stands in `text`.
template <class Text, class What>
size_t Occurrences(Text text, What what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != Text::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TextReading ReadingOf(std::string_view bytes, bool whole, std::optional<Charset> named)
{
    using Kind = TextReading::Kind;
    const DetectedEncoding marked = DetectEncoding(bytes);
    if (marked.markLength != 0)
        return {marked.encoding == TextEncoding::Utf16LE   ? Kind::Utf16LE
                : marked.encoding == TextEncoding::Utf16BE ? Kind::Utf16BE
                                                           : Kind::Utf8,
                Charset::Utf8, marked.markLength};
    if (named) // named, not guessed
        return *named == Charset::Utf8 ? TextReading{Kind::Utf8}
                                       : TextReading{Kind::SingleByte, *named};
    if (IsAscii(bytes))
        return {};
    // Valid UTF-8 past ASCII is UTF-8 by itself, cut inside its last character too (the start
    // of a longer text, or a text cut short).
    if (Utf8ToUtf16(bytes) || IsCutUtf8(bytes, whole))
        return {Kind::Utf8};
    if (const std::optional<Charset> charset = TellSingleByte(bytes))
        return {Kind::SingleByte, *charset};
    return {Kind::Untold};
}

std::optional<Charset> Utf8MisreadFrom(std::string_view bytes)
{
    const std::vector<EncodingRepair> repairs = RepairEncoding(Utf8ToUtf16Lenient(bytes), 1);
    if (repairs.empty() || repairs.front().chain.size() != 1
        || repairs.front().chain.front().written != Charset::Utf8)
        return std::nullopt;
    return repairs.front().chain.front().read;
}

UnicodeString PieceDecoder::Decode(std::string bytes, bool last)
{
    using Kind = TextReading::Kind;
    bytes.insert(0, m_held);
    m_held.clear();
    size_t keep = bytes.size();
    const Kind kind = m_reading.kind;
    if (!last && (kind == Kind::Utf16LE || kind == Kind::Utf16BE)) {
        keep -= keep % 2;
    } else if (!last && kind != Kind::SingleByte) {
        // A sequence that its lead starts within the last four bytes and that the piece cuts
        // short waits, lead and all.
        const auto byte = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
        size_t lead = keep;
        while (lead > 0 && keep - lead < 3 && (byte(lead - 1) & 0xC0) == 0x80)
            --lead;
        if (lead > 0 && byte(lead - 1) >= 0xC0) {
            const size_t length = byte(lead - 1) >= 0xF0 ? 4 : byte(lead - 1) >= 0xE0 ? 3 : 2;
            if (keep - (lead - 1) < length)
                keep = lead - 1;
        }
    }
    m_held = bytes.substr(keep);
    bytes.resize(keep);
    switch (kind) {
    case Kind::SingleByte:
        m_invalid += CountUndefined(bytes, m_reading.charset);
        return DecodeSingleByte(bytes, m_reading.charset);
    case Kind::Utf16LE:
    case Kind::Utf16BE: {
        UnicodeString text(bytes.size() / 2, u'\0');
        const size_t high = kind == Kind::Utf16BE ? 0 : 1;
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i + high]) << 8
                                            | static_cast<unsigned char>(bytes[2 * i + 1 - high]));
        return text;
    }
    default: {
        UnicodeString text = Utf8ToUtf16Lenient(bytes);
        // Each U+FFFD that the bytes did not hold stands for bytes that are not UTF-8.
        m_invalid += Occurrences(std::u16string_view(text), u'\uFFFD')
                     - Occurrences(std::string_view(bytes), std::string_view("\xEF\xBF\xBD"));
        return text;
    }
    }
}

std::string PieceRepair::Take(UnicodeString text, bool last)
{
    text.insert(0, m_waiting);
    m_waiting.clear();
    if (!last) {
        size_t cut = text.rfind(u'\n');
        cut = cut == UnicodeString::npos ? 0 : cut + 1;
        if (cut == 0) {
            cut = text.size();
            while (cut > 0 && text[cut - 1] >= 0x80)
                --cut;
            if (cut == 0) // a piece without ASCII at all goes on as it is
                cut = text.size();
        }
        m_waiting = text.substr(cut);
        text.resize(cut);
    }
    std::string utf8;
    if (!RepairToUtf8(text, m_plan, m_done, utf8)) {
        m_done.text.clear();
        RepairLines(text, m_plan, m_done);
        utf8 = Utf16ToUtf8(m_done.text);
    }
    return utf8;
}

RepairReport ReportRepair(const TextReading &reading, const PieceDecoder &decoder,
                          const RepairPlan &plan, bool misread, const RepairedLines &done)
{
    using Kind = RepairReport::Kind;
    RepairReport report;
    if (reading.kind == TextReading::Kind::SingleByte)
        report.convertedFrom = reading.charset;
    report.chain = done.chain;
    report.changed = done.changed;
    report.lines = done.lines;
    if (decoder.Invalid() != 0) {
        // A stand-in for bytes that are not of the encoding is no character of the text.
        report.kind = Kind::Invalid;
        report.count = decoder.Invalid();
    } else if (plan.cannotTell) {
        report.kind = Kind::CannotTell;
    } else if (misread && done.changed == 0) {
        report.kind = Kind::NotRestorable;
    } else if (done.unrestored != 0) { // never "repaired" for a text not restored wholly
        report.kind = Kind::Partly;
        report.count = done.unrestored;
    } else if (done.changed != 0) {
        report.kind = done.changed < done.lines ? Kind::SomeLines : Kind::Repaired;
    }
    return report;
}
