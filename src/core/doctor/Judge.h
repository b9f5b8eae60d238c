#pragma once

// The judge: how much better a repair reads than the text as it stands.

#include "EncodingDoctor.h"
#include "Misreadings.h"
#include "Models.h"
#include "Words.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

namespace doctor {

// Gains are in hundredths of the model's log-likelihood: a repair must make the text more
// Czech by this much, and a second misreading must earn its place by this much more.
constexpr long kLeastGain = 300;
constexpr long kSecondStep = 300;
constexpr long kUtf8Likelier = 400;

constexpr long kNoGain = std::numeric_limits<long>::min();

// Whether the text has past ASCII only what German has, where German has it: ß after a vowel,
// a capital umlaut starting a word or in capitals. A Czech text misread as CP852 has ß and Ü
// too, but in the middle of words ("zprßvy", "vÜechny", "VÜechny").
bool LooksGerman(std::u16string_view text);

// Whether all the text has past ASCII is signs, each where signs stand ("20 m²", "± 5 %",
// "20 °C", "x²+y²"): apart from words, or a number sign after a letter or a digit ("m²s"). A
// misreading of Czech leaves letters, or signs in words ("Kdy§", "z\u00A0pis", "²ídícího").
bool SignsInPlace(std::u16string_view text);

// How much better a repair reads than the text as it stands.
class Judge
{
public:
    explicit Judge(std::u16string_view seen) : m_seen(seen) {}

    // kNoGain where the repair is not clearly better: it must read more Czech, and read
    // better in the language that reads it best than the text as it stands in its own, judged
    // by the words where a misreading shows (the rest may be English, in a manual page), and
    // read well itself; a second misreading must earn its place. The gain ranks repairs.
    long Gain(std::u16string_view repaired, const std::vector<Misreading> &chain) const
    {
        // A repair never leaves more odd characters than it found.
        if (m_odd < 0)
            m_odd = Odd(m_seen);
        const bool byteForByte = !ThroughUtf8(chain);
        if (repaired == m_seen || Odd(repaired) > m_odd || Foreign(repaired) > Foreign()
            || OtherScriptGained(repaired, chain)
            || (byteForByte && SignsPast(repaired) > SignsPast())
            || (SeenQuotesPaired() && !QuotesPaired(repaired))
            || LowQuotesOpen(repaired) > SeenLowQuotesOpen())
            return kNoGain;
        if (m_base == kUnasked)
            m_base = Score(m_seen);
        const long steps = static_cast<long>(chain.size() - 1) * kSecondStep;
        const long gain = Score(repaired) - m_base - steps;
        if (LettersAlone(m_seen, repaired) || NumberSignsAlone(m_seen, repaired))
            return kNoGain;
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
        if (chain.size() > 1 || repaired == m_seen || Foreign(repaired) > Foreign()
            || OtherScriptGained(repaired, chain) || LettersAlone(m_seen, repaired)
            || NumberSignsAlone(m_seen, repaired))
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
    static long Odd(std::u16string_view text)
    {
        return std::count_if(text.begin(), text.end(),
                             [](char16_t c) { return CharClass(c) == czech::kOtherClass; });
    }

    // Whether all the repair changes is letters standing alone, each read as another: that
    // tells nothing (a table of characters, "ą" by its name), and no Czech word is one letter
    // past ASCII. UTF-8 misread shows in two ("Ă\u00A0" for French "à").
    static bool LettersAlone(std::u16string_view seen, std::u16string_view repaired)
    {
        bool alone = true;
        ForEachWordPair(seen, repaired, [&](std::u16string_view word, std::u16string_view other) {
            alone = alone && (word == other || (word.size() == 1 && other.size() == 1));
        });
        return alone;
    }

    // Whether all the repair changes is words with a number sign where it stands ("5 m³",
    // "x²"): Czech misread so ("mě" in Kamenický read as CP852) has other words changed too.
    static bool NumberSignsAlone(std::u16string_view seen, std::u16string_view repaired)
    {
        const auto letter = [](char16_t c) { return IsLetterClass(CharClass(c)); };
        const auto signInPlace = [&](std::u16string_view word) {
            for (size_t i = 1; i < word.size(); ++i)
                if (IsNumberSign(word[i]) && NumberSignAfterWord(word[i - 1])
                    && (i + 1 == word.size() || !letter(word[i + 1])))
                    return true;
            return false;
        };
        bool alone = true;
        ForEachWordPair(seen, repaired, [&](std::u16string_view word, std::u16string_view other) {
            alone = alone && (word == other || signInPlace(word));
        });
        return alone;
    }

    // Signs past ASCII: a repair between code pages of a byte a character makes letters of
    // them, never signs of letters ("également à" is no misread "‚galement …"); UTF-8 read
    // as one makes letters of signs ("Âť" of "»").
    static long SignsPast(std::u16string_view text)
    {
        return std::count_if(text.begin(), text.end(),
                             [](char16_t c) { return c >= 0x80 && !IsLetterClass(CharClass(c)); });
    }
    long SignsPast() const
    {
        if (m_signs < 0)
            m_signs = SignsPast(m_seen);
        return m_signs;
    }

    // Whether the text's guillemets or low-high quotes pair up: text written so ("»private«,
    // »vepa«") was not misread, or not into quotes that pair.
    static bool QuotesPaired(std::u16string_view text)
    {
        const auto paired = [&](char16_t open, char16_t close) {
            const auto opened = std::count(text.begin(), text.end(), open);
            return opened > 0 && opened == std::count(text.begin(), text.end(), close);
        };
        return paired(u'»', u'«') || paired(u'„', u'“');
    }
    // Low quotes that no high one closes: a repair opens none ("Írta és", Hungarian, is no
    // misread "Örta ‚s").
    static long LowQuotesOpen(std::u16string_view text)
    {
        const auto count = [&](std::u16string_view of) {
            return std::count_if(text.begin(), text.end(), [&](char16_t c) {
                return of.find(c) != std::u16string_view::npos;
            });
        };
        return std::max<long>(0, count(u"„") - count(u"“”"))
               + std::max<long>(0, count(u"‚") - count(u"‘’"));
    }

    long SeenLowQuotesOpen() const
    {
        if (m_lowOpen < 0)
            m_lowOpen = LowQuotesOpen(m_seen);
        return m_lowOpen;
    }

    bool SeenQuotesPaired() const
    {
        if (m_quotes < 0)
            m_quotes = QuotesPaired(m_seen) ? 1 : 0;
        return m_quotes == 1;
    }

    // Latin letters none of the languages write ("ƈrdenes" is no repair of "Ăłrdenes", where
    // "órdenes" is): a repair brings none that the text did not have. Other scripts are left
    // to the models (a Russian name in a Czech text).
    static long Foreign(std::u16string_view text)
    {
        return std::count_if(text.begin(), text.end(),
                             [](char16_t c) { return IsForeignLatin(c); });
    }
    long Foreign() const
    {
        if (m_foreign < 0)
            m_foreign = Foreign(m_seen);
        return m_foreign;
    }

    // Letters of scripts other than Latin (Greek, Cyrillic, ...; and whatever UTF-16 pairs
    // make): only UTF-8 misread once brings them to a text that had none, from a name written
    // in its own script. Another chain that does ("compañía" read into Coptic "compaϤa"
    // through two misreadings, Kamenický's Greek of Czech letters) explains the text by chance.
    static long OtherScript(std::u16string_view text)
    {
        return std::count_if(text.begin(), text.end(), [](char16_t c) {
            return (c >= 0x0370 && c < 0x1E00) || (c >= 0x1F00 && c < 0x2000)
                   || (c >= 0x2C00 && c < 0x2E00) || (c >= 0x3040 && c < 0xE000)
                   || (c >= 0xF900 && c < 0xFE00);
        });
    }
    bool OtherScriptGained(std::u16string_view repaired, const std::vector<Misreading> &chain) const
    {
        if (chain.size() == 1 && chain.front().written == Charset::Utf8)
            return false;
        if (m_otherScript < 0)
            m_otherScript = OtherScript(m_seen);
        return OtherScript(repaired) > m_otherScript;
    }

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
    // How Czech the text reads as it stands, and its odd characters: asked for once, if at all
    // (plain numbers: GCC 12 warns of optionals here that cannot be unset when read).
    static constexpr long kUnasked = std::numeric_limits<long>::min();
    mutable long m_base = kUnasked;
    mutable long m_seenWhole = kUnasked; // in the language that reads it best
    mutable bool m_wordsAsked = false;
    mutable std::u16string m_words; // the seen words a repair changed, read in each language
    mutable LanguageSums m_wordsSums{};
    mutable long m_odd = -1;
    mutable long m_foreign = -1;
    mutable long m_otherScript = -1;
    mutable int m_quotes = -1;
    mutable long m_signs = -1;
    mutable long m_lowOpen = -1;
};

} // namespace doctor
