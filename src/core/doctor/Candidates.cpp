#include "EncodingDoctor.h"

#include "Judge.h"
#include "Misreadings.h"
#include "Models.h"
#include "Words.h"

#include <algorithm>
#include <set>
#include <utility>

using namespace doctor;

namespace {

// Control characters but those that lay out text: no text is written with them.
bool HasControls(std::u16string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char16_t c) {
        return (c < 0x20 && (c < u'\t' || c > u'\r')) || (c >= 0x7F && c < 0xA0);
    });
}

// The evidence of a repair: the characters past ASCII in the words it changes, and its gain over
// the text as it stands.
Evidence Weigh(std::u16string_view seen, std::u16string_view repaired,
               const std::vector<Misreading> &chain, long gain)
{
    Evidence evidence;
    evidence.kind = ThroughUtf8(chain) ? Evidence::Kind::Utf8 : Evidence::Kind::OneByte;
    if (evidence.kind == Evidence::Kind::OneByte && HasControls(seen) && !HasControls(repaired))
        evidence.kind = Evidence::Kind::Controls;
    // Between code pages, a character for a character: what tells is the characters it
    // changes, not the others of their words ("neuveriteľne_čudní.txt" is one).
    const bool oneForOne = evidence.kind != Evidence::Kind::Utf8;
    ForEachWordPair(seen, repaired, [&](std::u16string_view word, std::u16string_view other) {
        if (word == other)
            return;
        if (oneForOne && word.size() == other.size()) {
            for (size_t i = 0; i < word.size(); ++i)
                evidence.characters += word[i] != other[i] ? 1 : 0;
            return;
        }
        evidence.characters += static_cast<size_t>(
            std::count_if(word.begin(), word.end(), [](char16_t c) { return c >= 0x80; }));
    });
    evidence.lead = gain;
    return evidence;
}

} // namespace

namespace {

bool SampleReadsBadly(const std::u16string &sample)
{
    const ChangedWords words(sample, sample);
    return !words.seen.empty() && !ReadsWell(words.seen);
}

} // namespace

bool ReadsBadly(const UnicodeString &seen)
{
    return SampleReadsBadly(Sample(seen));
}

bool LooksMisread(const UnicodeString &seen)
{
    const std::u16string sample = Sample(seen);
    // Characters lost ('?' or U+FFFD in their place) tell it by themselves.
    if (LostMarks(sample) != 0 || sample.find(u'\uFFFD') != std::u16string::npos)
        return true;
    if (!SampleReadsBadly(sample))
        return false;
    // And UTF-8 read in a code page could have made it, bytes lost or not: a text that no such
    // misreading makes (a run of one letter, "ččč") was written as it stands.
    return std::any_of(kRead.begin(), kRead.end(), [&](Charset read) {
        size_t lost = 0;
        return read != Charset::Utf8 && Undo(sample, {Charset::Utf8, read}, lost).has_value();
    });
}

std::vector<EncodingRepair> RepairEncoding(const UnicodeString &seen, size_t most)
{
    return WeighRepairs(seen, most).repairs;
}

EncodingVerdict WeighRepairs(const UnicodeString &seen, size_t most, bool abstain)
{
    EncodingVerdict verdict;
    const std::u16string sample = Sample(seen);
    if (!HasNonAscii(sample))
        return verdict;
    // Nor does a text of Czech letters look misread to the models: a misreading leaves other
    // characters, or capitals after small letters ("systÚmu", "takÚ": CP1250's é read as
    // CP852). Such a text is repaired only where the words tell (WordsGain).
    const auto czech = [](char16_t c) { return c < 0x80 || IsCzechLetter(c); };
    const auto capitalAfterSmall = [](char16_t before, char16_t c) {
        return IsLower(before) && IsUpperPastAscii(c);
    };
    const bool czechLetters =
        std::all_of(sample.begin(), sample.end(), czech)
        && std::adjacent_find(sample.begin(), sample.end(), capitalAfterSmall) == sample.end();
    struct Candidate
    {
        std::vector<Misreading> chain;
        UnicodeString text;
        long gain;
        size_t unrestored; // places a misreading lost that the repair leaves U+FFFD or '?'
    };
    std::vector<Candidate> found;
    const Judge judge(sample);
    const auto consider = [&](std::vector<Misreading> chain, UnicodeString text,
                              size_t unrestored) {
        const long gain = czechLetters ? judge.WordsGain(text, chain) : judge.Gain(text, chain);
        if (gain == kNoGain)
            return;
        const size_t lost = unrestored + LostMarks(text);
        found.push_back({std::move(chain), std::move(text), gain, lost});
    };
    // Misreadings undone into a text already found, from UTF-8 or not alike, are judged alike,
    // and so are the misreadings before them: the first is kept.
    std::set<std::pair<bool, UnicodeString>> undone;
    for (const Charset read : kRead) {
        for (const Charset written : kWritten) {
            if (read == written)
                continue;
            // The last misreading is undone first.
            size_t lostOnce = 0;
            const std::optional<UnicodeString> once = Undo(sample, {written, read}, lostOnce);
            if (!once || *once == sample || !undone.emplace(written == Charset::Utf8, *once).second)
                continue;
            consider({{written, read}}, *once, lostOnce);
            if (!HasNonAscii(*once))
                continue;
            for (const Charset firstRead : kRead) {
                for (const Charset firstWritten : kWritten) {
                    if (firstRead == firstWritten)
                        continue;
                    size_t lost = lostOnce;
                    if (std::optional<UnicodeString> twice =
                            Undo(*once, {firstWritten, firstRead}, lost))
                        consider({{firstWritten, firstRead}, {written, read}}, std::move(*twice),
                                 lost);
                }
            }
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate &a, const Candidate &b) { return a.gain > b.gain; });
    if (found.empty())
        return verdict;
    verdict.evidence = Weigh(sample, found.front().text, found.front().chain, found.front().gain);
    for (const Candidate &other : found)
        if (other.text != found.front().text) {
            verdict.evidence.lead =
                std::min(verdict.evidence.lead, found.front().gain - other.gain);
            break;
        }
    if (abstain && !EvidenceSuffices(verdict.evidence)) {
        verdict.cannotTell = true;
        return verdict;
    }
    // How the text starts, cut at a space: what the repairs are told apart by.
    constexpr size_t kStart = 256;
    std::u16string_view head(seen);
    if (head.size() > kStart) {
        size_t cut = kStart;
        while (cut > 0 && !IsAsciiSpace(head[cut]))
            --cut;
        head = head.substr(0, cut > 0 ? cut : kStart);
    }
    std::vector<const UnicodeString *> kept; // the sample as each repair reads it
    for (const Candidate &candidate : found) {
        // Others are offered where they explain the text nearly as well as the best.
        if (verdict.repairs.size() >= most || 2 * candidate.gain < found.front().gain)
            break;
        // Chains that read the sample alike are one.
        if (std::any_of(kept.begin(), kept.end(),
                        [&](const UnicodeString *text) { return *text == candidate.text; }))
            continue;
        std::optional<UnicodeString> start = UndoMisreadings(UnicodeString(head), candidate.chain);
        if (!start)
            continue;
        kept.push_back(&candidate.text);
        verdict.repairs.push_back({candidate.chain, std::move(*start), candidate.unrestored});
    }
    return verdict;
}
