#include "EncodingDoctor.h"

#include "Models.h"
#include "Vetoes.h"
#include "Words.h"

#include <algorithm>
#include <array>
#include <optional>

using namespace doctor;

namespace {

// Where every reading is alike, no rival: the margin is as wide as any.
constexpr long kNoRival = 100000;

// A long text is judged by its lines that hold bytes past ASCII, wherever they stand, this much.
constexpr size_t kJudged = size_t{64} << 10;

std::string Judged(std::string_view bytes)
{
    ByteSample sample(kJudged);
    sample.Add(bytes);
    return sample.Take();
}

} // namespace

std::optional<Charset> TellSingleByte(std::string_view bytes, Evidence *weighed, bool abstain)
{
    std::string sampled;
    if (bytes.size() > kJudged)
        bytes = sampled = Judged(bytes);
    constexpr std::array<Charset, 6> kCharsets = {Charset::Windows1250, Charset::Iso8859_2,
                                                  Charset::Cp852,       Charset::Kamenicky,
                                                  Charset::MacCe,       Charset::Windows1252};
    // Every reading is scored alike: its words that hold bytes past ASCII, where readings
    // differ, in the language that reads them best, Czech helped by the words its fortunes hold
    // (a file name's "výkon"). Read whole, a page of options in ASCII with a few Czech words
    // would be judged in English, which tells none of their letters.
    struct Reading
    {
        Charset charset;
        UnicodeString text;
        std::u16string words;
        size_t language;
        long score;
    };
    std::vector<Reading> readings;
    for (const Charset charset : kCharsets) {
        UnicodeString text = DecodeSingleByte(bytes, charset);
        ChangedWords words(text, text);
        LanguageSums sums = LanguageScores(words.seen, Signs::NotInWords);
        sums[kCzechLanguage] += KnownWordsWeight(std::u16string_view(text).substr(0, kSample));
        // Quotes pair up in every language: one that none closes is a letter misread ("‹as",
        // Mac CE's "č" read as Windows-1250).
        const long unpaired = GuillemetsUnpaired(words.seen) + LowQuotesOpen(words.seen);
        for (long &sum : sums)
            sum -= kOddCost * unpaired;
        const size_t language = TopLanguage(sums);
        readings.push_back(
            {charset, std::move(text), std::move(words.seen), language, sums[language]});
    }
    // The first of the best: where charsets read the bytes alike, the more common one.
    const auto best =
        std::max_element(readings.begin(), readings.end(),
                         [](const Reading &a, const Reading &b) { return a.score < b.score; });
    // Text that reads badly however it is read is no language's: binary, or another script.
    if (best->words.empty() || !ReadsWell(best->words))
        return std::nullopt;
    // What the answer rests on: the bytes past ASCII, and how much better it reads than any
    // reading that differs.
    Evidence evidence{Evidence::Kind::Charset, 0, kNoRival};
    evidence.characters = static_cast<size_t>(
        std::count_if(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) != 0; }));
    for (const Reading &reading : readings)
        if (reading.text != best->text)
            evidence.lead = std::min(evidence.lead, best->score - reading.score);
    if (weighed)
        *weighed = evidence;
    if (abstain && !EvidenceSuffices(evidence))
        return std::nullopt;
    // Where Windows-1252 reads it alike (German umlauts, French é), the language tells which
    // it was written in: West European text is written in Windows-1252.
    constexpr std::array<std::string_view, 10> kWestEuropean = {"de", "fr", "es", "en", "it",
                                                                "pt", "sv", "da", "nl", "fi"};
    const std::string_view language = LanguageName(best->language);
    const bool westEuropean =
        std::find(kWestEuropean.begin(), kWestEuropean.end(), language) != kWestEuropean.end();
    if (westEuropean && readings.back().text == best->text)
        return Charset::Windows1252;
    return best->charset;
}
