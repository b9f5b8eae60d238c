#include "EncodingDoctor.h"

#include "Judge.h"
#include "Misreadings.h"
#include "Models.h"
#include "TextCodec.h"
#include "Words.h"

#include <algorithm>

using namespace doctor;

namespace {

// A line of text and the break that ends it (none for the last).
struct Line
{
    std::u16string_view text;
    std::u16string_view lineBreak;
};

template <class Each>
void ForEachLine(std::u16string_view text, Each each)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        const size_t next = end == std::u16string_view::npos ? text.size() : end + 1;
        end = end == std::u16string_view::npos ? text.size() : end;
        if (end > start && text[end - 1] == u'\r')
            --end;
        each(Line{text.substr(start, end - start), text.substr(end, next - end)});
        start = next;
    }
}

// Lines of the sample that a plan learns from, at most.
constexpr size_t kPlanLines = 32;

} // namespace

RepairPlan PlanRepair(const UnicodeString &sample)
{
    return PlanRepair(sample, WeighRepairs(sample, 1));
}

RepairPlan PlanRepair(const UnicodeString &sample, const EncodingVerdict &verdict)
{
    RepairPlan plan;
    if (!verdict.repairs.empty()) {
        plan.chains.push_back(verdict.repairs.front().chain);
        plan.whole = true;
        return plan;
    }
    // Misread in part: the chains that the lines which look misread need, most needed first.
    std::vector<std::pair<std::vector<Misreading>, size_t>> votes;
    size_t asked = 0;
    ForEachLine(sample, [&](const Line &line) {
        // A text of one line was weighed whole already.
        if (asked >= kPlanLines || !HasNonAscii(line.text)
            || line.text.size() + line.lineBreak.size() == sample.size())
            return;
        const UnicodeString text(line.text);
        if (!ReadsBadly(text))
            return;
        ++asked;
        std::vector<EncodingRepair> repairs = RepairEncoding(text, 1);
        if (repairs.empty())
            return;
        const auto same = [&](const auto &vote) { return vote.first == repairs.front().chain; };
        if (auto vote = std::find_if(votes.begin(), votes.end(), same); vote != votes.end())
            ++vote->second;
        else
            votes.emplace_back(std::move(repairs.front().chain), 1);
    });
    std::stable_sort(votes.begin(), votes.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    for (auto &vote : votes)
        plan.chains.push_back(std::move(vote.first));
    plan.cannotTell = verdict.cannotTell && plan.chains.empty();
    return plan;
}

void RepairLines(std::u16string_view text, const RepairPlan &plan, RepairedLines &into)
{
    into.text.reserve(into.text.size() + text.size());
    ForEachLine(text, [&](const Line &line) {
        if (!HasNonAscii(line.text)) {
            (into.text += line.text) += line.lineBreak;
            return;
        }
        ++into.lines;
        const Judge judge(line.text);
        for (const std::vector<Misreading> &chain : plan.chains) {
            size_t lost = 0;
            const std::optional<UnicodeString> undone =
                UndoMisreadings(UnicodeString(line.text), chain, &lost);
            if (!undone || *undone == line.text)
                continue;
            // In a text misread whole, a line that undoes into UTF-8 (but for bytes lost) was
            // misread: the bytes of text in a code page hardly ever make UTF-8.
            const bool fromUtf8 = chain.front().written == Charset::Utf8;
            if (plan.whole ? !fromUtf8 && !judge.NoWorse(*undone)
                                 && !KnownWords(line.text, *undone).allMadeKnown
                           : judge.Gain(*undone, chain) == kNoGain)
                continue;
            (into.text += *undone) += line.lineBreak;
            ++into.changed;
            into.unrestored += lost;
            if (into.chain.empty())
                into.chain = chain;
            return;
        }
        (into.text += line.text) += line.lineBreak;
    });
}

bool RepairToUtf8(std::u16string_view text, const RepairPlan &plan, RepairedLines &into,
                  std::string &utf8)
{
    if (!plan.whole || plan.chains.size() != 1 || plan.chains.front().size() != 1)
        return false;
    const Misreading step = plan.chains.front().front();
    if (step.written != Charset::Utf8 || step.read == Charset::Utf8)
        return false;
    utf8.clear();
    utf8.reserve(text.size() + text.size() / 4);
    std::string bytes;
    RepairedLines other; // lines that do not undo straight into UTF-8 (bytes were lost)
    ForEachLine(text, [&](const Line &line) {
        const std::u16string_view withBreak(line.text.data(),
                                            line.text.size() + line.lineBreak.size());
        // A line that lost characters goes the long way, which counts them.
        if (LostMarks(line.text) == 0 && Encode(withBreak, step.read, bytes) && IsUtf8(bytes)) {
            utf8 += bytes;
            // A character past ASCII became a byte of a longer UTF-8 sequence: the line changed.
            if (HasNonAscii(line.text)) {
                ++into.lines;
                ++into.changed;
                if (into.chain.empty())
                    into.chain = plan.chains.front();
            }
            return;
        }
        other.text.clear();
        RepairLines(withBreak, plan, other);
        utf8 += Utf16ToUtf8(other.text);
    });
    into.lines += other.lines;
    into.changed += other.changed;
    into.unrestored += other.unrestored;
    if (into.chain.empty())
        into.chain = other.chain;
    return true;
}
