#include "EncodingDoctor.h"

#include "Judge.h"
#include "Misreadings.h"
#include "Models.h"
#include "Words.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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

CharsetGuess GuessCharset(std::string_view bytes)
{
    std::string sampled;
    if (bytes.size() > kJudged)
        bytes = sampled = Judged(bytes);
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) == 0; }))
        return {};
    struct Reading
    {
        Charset charset;
        UnicodeString text;
        long score;
    };
    std::vector<Reading> readings;
    for (const Charset charset : kWritten) {
        UnicodeString text;
        if (Decode(bytes, charset, text)) {
            // The words, known or not, tell most where the text is short.
            const long score =
                Score(text) + KnownWordsWeight(std::u16string_view(text).substr(0, kSample));
            readings.push_back({charset, std::move(text), score});
        }
    }
    // The first of the best: where two charsets read the bytes alike, the more common one.
    const auto best =
        std::max_element(readings.begin(), readings.end(),
                         [](const Reading &a, const Reading &b) { return a.score < b.score; });
    long second = best->score - kNoRival;
    for (const Reading &reading : readings)
        if (&reading != &*best && reading.text != best->text)
            second = std::max(second, reading.score);
    size_t past = 0, czechPast = 0, letters = 0;
    for (const char16_t c : best->text) {
        letters += IsLetterClass(CharClass(c)) ? 1 : 0;
        if (c < 0x80)
            continue;
        ++past;
        const int k = CharClass(c);
        czechPast += IsCzechLetterClass(k) || k == czech::kTypographyClass ? 1 : 0;
    }
    CharsetGuess guess;
    guess.charset = best->charset;
    const double margin = static_cast<double>(best->score - second) / 100;
    guess.confidence = 1 - std::exp(-margin);
    if (2 * czechPast < past)
        guess.answer = CharsetGuess::Answer::NotCzech;
    else if (margin < 0.5 || letters < 4) // not even a word
        guess.answer = CharsetGuess::Answer::TooShort;
    else
        guess.answer = CharsetGuess::Answer::Found;
    return guess;
}

std::optional<Charset> TellSingleByte(std::string_view bytes, Evidence *weighed, bool abstain)
{
    std::string sampled;
    if (bytes.size() > kJudged)
        bytes = sampled = Judged(bytes);
    const CharsetGuess czech = GuessCharset(bytes);
    // Each reading is judged in the language that reads it best, by its words past ASCII.
    const std::string_view judged = bytes;
    constexpr std::array<Charset, 6> kCharsets = {Charset::Windows1250, Charset::Iso8859_2,
                                                  Charset::Cp852,       Charset::Kamenicky,
                                                  Charset::MacCe,       Charset::Windows1252};
    struct Reading
    {
        Charset charset;
        UnicodeString text;
        std::u16string words;
        long score;
        mutable std::optional<LanguageSums> whole; // the whole text, in each language

        const LanguageSums &Whole() const
        {
            if (!whole)
                whole = LanguageScores(text, Signs::NotInWords);
            return *whole;
        }
    };
    std::vector<Reading> readings;
    for (const Charset charset : kCharsets) {
        UnicodeString text = DecodeSingleByte(judged, charset);
        ChangedWords words(text, text);
        const long score = BestLanguageScore(words.seen, Signs::NotInWords);
        readings.push_back({charset, std::move(text), std::move(words.seen), score, {}});
    }
    const auto best =
        std::max_element(readings.begin(), readings.end(),
                         [](const Reading &a, const Reading &b) { return a.score < b.score; });
    auto chosen = best;
    // A text that tells its language by itself: words of ASCII letters around what differs,
    // punctuation after them or not ("Camilo José Cela."; a file name does not).
    constexpr size_t kTellingWords = 2;
    size_t asciiWords = 0;
    ForEachWordPair(judged, judged, [&](std::string_view word, std::string_view) {
        const auto letter = [](char b) { return b > 0 && IsLetterClass(CharClass(char16_t(b))); };
        while (!word.empty()
               && std::string_view(",.;:!?)\"'").find(word.back()) != std::string_view::npos)
            word.remove_suffix(1);
        asciiWords += word.size() > 1 && std::all_of(word.begin(), word.end(), letter) ? 1 : 0;
    });
    const bool telling = asciiWords >= kTellingWords;
    if (czech.answer == CharsetGuess::Answer::Found) {
        const auto own = std::find_if(readings.begin(), readings.end(),
                                      [&](const Reading &r) { return r.charset == czech.charset; });
        // Unless the words past ASCII read clearly better otherwise, or the whole text reads
        // clearly better in another language than it does in Czech (Spanish "el ánimo", where
        // Mac CE reads "el Šnimo").
        if (own != readings.end() && best->score - own->score < kLeastGain) {
            bool otherLanguage = false;
            if (telling && own != best) {
                const long ownCzech =
                    std::max(own->Whole()[kCzechLanguage], own->Whole()[kSlovakLanguage]);
                otherLanguage = TopLanguage(best->Whole()) > kSlovakLanguage
                                && TopScore(best->Whole()) - ownCzech >= kLeastGain;
            }
            chosen = otherLanguage ? best : own;
            // Or a reading of letters the languages write that the whole text's own language
            // reads clearly better than any reads Czech's ("sé un reloco", not Mac CE's
            // Slovak-looking "sť"; no "systΘm·" that reads as Turkish better than "systémů"
            // does as anything among technical words).
            if (telling && !otherLanguage) {
                const long ownTop = TopScore(own->Whole());
                const auto lettersOnly = [](std::u16string_view words) {
                    return std::all_of(words.begin(), words.end(), IsLanguageLetter);
                };
                for (auto r = readings.begin(); r != readings.end(); ++r) {
                    const long top = TopScore(r->Whole());
                    if (r->words != own->words && lettersOnly(r->words)
                        && TopLanguage(r->Whole()) > kSlovakLanguage && top - ownTop >= kLeastGain
                        && (chosen == own || top > TopScore(chosen->Whole())))
                        chosen = r;
                }
            }
        }
    } else {
        if (best->words.empty() || !ReadsWell(best->words))
            return std::nullopt;
        // The words past ASCII tell it clearly; or else the whole text, each reading judged in
        // the language the text is written in ("de gauche à droite", not Slovak "ŕ").
        const auto clearly = [&](auto score) {
            const auto top = std::max_element(
                readings.begin(), readings.end(),
                [&](const Reading &a, const Reading &b) { return score(a) < score(b); });
            long second = std::numeric_limits<long>::min();
            for (const Reading &reading : readings)
                if (reading.words != top->words)
                    second = std::max(second, score(reading));
            return score(*top) - second >= kLeastGain ? top : readings.end();
        };
        chosen = clearly([](const Reading &r) { return r.score; });
        if (chosen == readings.end() && telling) {
            const size_t language = TopLanguage(best->Whole());
            chosen = clearly([&](const Reading &r) { return r.Whole()[language]; });
        }
        // Nothing tells them apart clearly ("Aus Überzeugung", where Mac CE reads a quote,
        // "‹berzeugung"): West European text is written in Windows-1252 far more than in any
        // other, so where its reading reads best of all, in a language of its own, it is that.
        if (chosen == readings.end()) {
            const Reading &windows = readings.back();
            const long top = TopScore(windows.Whole());
            const bool best = std::all_of(readings.begin(), readings.end(), [&](const Reading &r) {
                return r.words == windows.words || TopScore(r.Whole()) < top;
            });
            if (TopLanguage(windows.Whole()) <= kSlovakLanguage || !best
                || !ReadsWell(windows.words))
                return std::nullopt;
            chosen = readings.end() - 1;
        }
    }
    // Where Windows-1252 reads it alike (German umlauts, French é), the language tells which
    // it was written in.
    const std::string_view language = LanguageName(
        telling ? TopLanguage(chosen->Whole()) : static_cast<size_t>(BestLanguage(chosen->words)));
    constexpr std::array<std::string_view, 10> kWestEuropean = {"de", "fr", "es", "en", "it",
                                                                "pt", "sv", "da", "nl", "fi"};
    const bool westEuropean =
        std::find(kWestEuropean.begin(), kWestEuropean.end(), language) != kWestEuropean.end();
    // What the answer rests on: the bytes past ASCII, and how much better its words read than
    // any other reading's, or else the whole text in its best language (asked only where the
    // words do not suffice: it reads every reading through).
    Evidence evidence{Evidence::Kind::Charset, 0, kNoRival};
    evidence.characters = static_cast<size_t>(
        std::count_if(judged.begin(), judged.end(), [](char b) { return (b & 0x80) != 0; }));
    for (const Reading &reading : readings)
        if (reading.words != chosen->words)
            evidence.lead = std::min(evidence.lead, chosen->score - reading.score);
    if (weighed || !EvidenceSuffices(evidence)) {
        long whole = kNoRival;
        for (const Reading &reading : readings)
            if (reading.words != chosen->words)
                whole = std::min(whole, TopScore(chosen->Whole()) - TopScore(reading.Whole()));
        evidence.lead = std::max(evidence.lead, whole);
    }
    if (weighed)
        *weighed = evidence;
    if (abstain && !EvidenceSuffices(evidence))
        return std::nullopt;
    if (westEuropean && readings.back().words == chosen->words)
        return Charset::Windows1252;
    return chosen->charset;
}
