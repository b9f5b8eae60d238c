#pragma once

// The judge: how much better a repair reads than the text as it stands.

#include "EncodingDoctor.h"
#include "Misreadings.h"
#include "Models.h"
#include "Vetoes.h"
#include "Words.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

namespace doctor {

// Gains are in hundredths of the model's log-likelihood: a repair must make the text more
// Czech by this much, and a second misreading must earn its place by this much more (set on
// the half of the held-out short texts the margins are set on: twice the first step's, 300,
// gives right answers to 280 more of 12,104, as many wrong, and one two-step sentence of 600
// less exact).
constexpr long kLeastGain = 300;
constexpr long kSecondStep = 600;
constexpr long kUtf8Likelier = 400;

constexpr long kNoGain = std::numeric_limits<long>::min();

// How much better a repair reads than the text as it stands.
class Judge
{
public:
    explicit Judge(std::u16string_view seen) : m_seen(seen), m_vetoes(seen) {}

    // kNoGain where the repair is not clearly better: it must meet no veto (Vetoes.h), read
    // more Czech, and read better in the language that reads it best than the text as it
    // stands in its own, judged by the words where a misreading shows (the rest may be
    // English, in a manual page), and read well itself; a second misreading must earn its
    // place. The gain ranks repairs.
    long Gain(std::u16string_view repaired, const std::vector<Misreading> &chain) const
    {
        if (m_vetoes.Of(repaired, chain) != Veto::None)
            return kNoGain;
        if (m_base == kUnasked)
            m_base = Score(m_seen);
        const long steps = static_cast<long>(chain.size() - 1) * kSecondStep;
        const long gain = Score(repaired) - m_base - steps;
        // Or else one misreading, and the words tell it: words of no other language made into
        // words of Czech (Polish "także" is no misread "takže"), or a neighbour's word that reads
        // a little more Czech repaired and far better in its own language ("Ăłrdenes").
        bool clearGain = gain >= kLeastGain;
        if (!clearGain && chain.size() > 1)
            return kNoGain;
        const bool wordsKnown = !clearGain && KnownWords::Tell(m_seen, repaired);
        if (!clearGain && !wordsKnown && gain <= 0)
            return kNoGain;
        // Each text is read in every language once: the words a repair changes, before (alike
        // for most repairs, so kept) and after, and the whole repaired.
        const ChangedWords changed(m_seen, repaired);
        const LanguageSums &seenWords = SeenWords(changed.seen);
        const long repairedWords = BestLanguageScore(changed.repaired);
        if (!clearGain && !wordsKnown) {
            if (repairedWords - TopScore(seenWords) < 2 * kLeastGain)
                return kNoGain;
            clearGain = true;
        }
        const bool seenReadsWell =
            TopScore(seenWords) >= kWellRead * static_cast<long>(changed.seen.size() + 1);
        const auto wordsTell = [&] {
            return chain.size() == 1 && (!clearGain || KnownWords::Tell(m_seen, repaired))
                   && (!seenReadsWell || TopLanguage(seenWords) <= kSlovakLanguage);
        };
        if (!clearGain && !wordsTell())
            return kNoGain;
        const long languageGain = repairedWords - TopScore(seenWords) - steps;
        // Where a few letters changed among words of ASCII, those words tell the language too.
        if (m_seenWhole == kUnasked)
            m_seenWhole = BestLanguageScore(m_seen);
        const long wholeGain = BestLanguageScore(repaired) - m_seenWhole - steps;
        if (repairedWords < kWellRead * static_cast<long>(changed.repaired.size() + 1)
            || (std::max(languageGain, wholeGain) < kLeastGain && !wordsTell()))
            return kNoGain;
        // Nor may the whole read worse, however Czech its changed words look (French
        // "polynôme" is no misread "polynůme", Italian "menù" no "mený"), unless a little
        // worse, into words the Czech fortunes hold (technical words that read as French
        // around "možné").
        const long known = KnownWords(m_seen, repaired).gain;
        if (wholeGain + steps < (known > 0 ? -kLeastGain : 0))
            return kNoGain;
        // Of misreadings that explain a text alike, UTF-8 misread is by far the commonest; of
        // repairs that read alike, the one into words the Czech fortunes hold more ("vždy", not
        // "vědy").
        const long likely = chain.front().written == Charset::Utf8 ? kUtf8Likelier : 0;
        return gain + std::max(languageGain, wholeGain) + likely + known;
    }

    // For a text of Czech letters alone, which the models cannot tell from its misreading
    // ("věkon" for "výkon"): one misreading undone, every word it changes made from one the
    // Czech fortunes do not hold into one they hold.
    long WordsGain(std::u16string_view repaired, const std::vector<Misreading> &chain) const
    {
        if (chain.size() > 1 || m_vetoes.Of(repaired, chain) != Veto::None)
            return kNoGain;
        const KnownWords known(m_seen, repaired);
        if (!known.allMadeKnown || known.changed == 0)
            return kNoGain;
        const ChangedWords changed(m_seen, repaired);
        if (!ReadsWell(changed.repaired))
            return kNoGain;
        return known.gain;
    }

    // Whether the repair reads at least as well, in the language that reads each best.
    bool NoWorse(std::u16string_view repaired) const
    {
        const ChangedWords changed(m_seen, repaired);
        return BestLanguageScore(changed.repaired) >= BestLanguageScore(changed.seen);
    }

private:
    const LanguageSums &SeenWords(const std::u16string &words) const
    {
        if (!m_wordsAsked || words != m_words) {
            m_words = words;
            m_wordsSums = LanguageScores(words);
            m_wordsAsked = true;
        }
        return m_wordsSums;
    }

    std::u16string_view m_seen;
    Vetoes m_vetoes;
    // How Czech the text reads as it stands: asked for once, if at all (plain numbers: GCC 12
    // warns of optionals here that cannot be unset when read).
    static constexpr long kUnasked = std::numeric_limits<long>::min();
    mutable long m_base = kUnasked;
    mutable long m_seenWhole = kUnasked; // in the language that reads it best
    mutable bool m_wordsAsked = false;
    mutable std::u16string m_words; // the seen words a repair changed, read in each language
    mutable LanguageSums m_wordsSums{};
};

} // namespace doctor
