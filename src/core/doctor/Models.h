#pragma once

// The encoding doctor's models: the classes of characters and how well a text reads in each of
// the languages it knows, Czech among them (LanguageModels.inc), in hundredths of the natural
// logarithm of its likelihood. One set of classes serves every language.

#include <array>
#include <cstddef>
#include <string_view>

namespace doctor {

// A letter of any script.
bool IsLetter(char16_t c);
// One of Czech's letters past ASCII (á č ď é ě í ň ó ř š ť ú ů ý ž), either case.
bool IsCzechLetter(char16_t c);
// Typography every language here uses: dashes, quotes, the ellipsis, §, °, ×, €.
bool IsTypography(char16_t c);
// A symbol or a control character: what no language writes among its words.
bool IsOddSymbol(char16_t c);

// What a control character or an odd symbol costs besides its place in the model: the fortunes
// hold too few of them to tell, and in text they are the marks of a misreading.
constexpr long kOddCost = 500;

// Case past ASCII, for Latin-1 and Latin Extended-A, where upper and lower case alternate.
bool IsUpperPastAscii(char16_t c);
bool IsLower(char16_t c);

// How Czech the text reads.
long Score(std::u16string_view text);

// A superscript digit or a fraction: it follows a number or a letter ("m²s", "3½palcová"); no
// word starts with one, but misreadings start them so ("²ídícího", "¼íselná").
bool IsNumberSign(char16_t c);
// Whether a number sign after this stands where number signs do: after an ASCII letter or a
// digit ("m²", "3½"; UTF-8 misread puts them after its own letters, "Å¾", "Ã½").
bool NumberSignAfterWord(char16_t before);

// How a sign inside a word is judged: a repair takes the text's own signs as punctuation (a
// text misread in part has them where its right lines do not tell), telling a charset does not.
enum class Signs { AsPunctuation, NotInWords };

constexpr size_t kLanguageCount = 16;
using LanguageSums = std::array<long, kLanguageCount>;
// Where Czech and Slovak are in the models' order; the languages after them are others.
constexpr size_t kCzechLanguage = 0;
constexpr size_t kSlovakLanguage = 1;

// "cs", "sk", "pl", ...
std::string_view LanguageName(size_t language);
// A Latin letter none of the languages write ("ƈ").
bool IsForeignLatin(char16_t c);
// ASCII, or a letter of the languages' Latin.
bool IsLanguageLetter(char16_t c);

// How well the text reads in each language. What odd characters cost reads badly in all.
LanguageSums LanguageScores(std::u16string_view text, Signs signs = Signs::AsPunctuation);
long LanguageScore(std::u16string_view text, int language);
// The language that reads a text best, and how well.
size_t TopLanguage(const LanguageSums &sums);
long TopScore(const LanguageSums &sums);
long BestLanguageScore(std::u16string_view text, Signs signs = Signs::AsPunctuation);
int BestLanguage(std::u16string_view text);

// Text of these languages reads at 2.5 to 3.5 (natural logarithm) a character in the language
// that reads it best; a misread text at 5 or worse, and so does one "repaired" into another
// misreading (text that lost bytes when it was misread: "Ĺ˝luĹĄouÄŤkĂ˝ kĹŻĹ").
constexpr long kWellRead = -450;
bool ReadsWell(std::u16string_view words);

// Where text is cut: not at a no-break space, which a misreading may have made of a byte of a
// character's UTF-8 (Š is C5 A0).
bool IsAsciiSpace(char16_t c);
bool HasNonAscii(std::u16string_view text);

} // namespace doctor
