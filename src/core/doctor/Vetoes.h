#pragma once

// What no misreading of a text does, whatever the models say: a repair that does one of these
// explains the text by chance, and the judge weighs it no further.

#include "EncodingDoctor.h"

#include <string_view>
#include <vector>

namespace doctor {

enum class Veto {
    None,
    Unchanged,        // the repair is the text as it stands
    MoreOdd,          // more control characters or odd symbols than the text had
    ForeignLatin,     // a Latin letter none of the languages write ("ƈrdenes" of "Ăłrdenes")
    OtherScript,      // letters of another script ("compaϤa"), but from UTF-8 misread once
    SignsOfLetters,   // between code pages of a byte a character, signs of letters ("‚galement")
    QuotesUnpaired,   // guillemets or „“ that paired no longer pair ("»private«")
    LowQuoteOpened,   // a low quote that no high one closes ("Örta ‚s" of Hungarian "Írta és")
    LettersAlone,     // all it changes is letters standing alone ("ą" by its name)
    NumberSignsAlone, // all it changes is number signs where they stand ("5 m³", "x²")
    LostKept,         // the text lost characters (LostMarks, U+FFFD), and the repair is
                      // between code pages, which restores none ("nahl?©dnout")
};

// Low quotes that no high one closes ("Örta ‚s").
long LowQuotesOpen(std::u16string_view text);
// Single guillemets that do not pair up ("‹as" without a "›").
long GuillemetsUnpaired(std::u16string_view text);

// The text as it stands, counted once for each repair to be held against it.
class Vetoes
{
public:
    explicit Vetoes(std::u16string_view seen);
    // The first veto the repair meets, or Veto::None.
    Veto Of(std::u16string_view repaired, const std::vector<Misreading> &chain) const;

private:
    std::u16string_view m_seen;
    long m_odd;
    long m_foreign;
    long m_otherScript;
    long m_signs;
    long m_lowOpen;
    bool m_quotesPaired;
    bool m_lost;
};

} // namespace doctor
