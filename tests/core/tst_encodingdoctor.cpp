/*
 * Checks how text in an unknown or wrongly read encoding is recognized and mended. TellSingleByte
 * starts from raw bytes and names a charset, or none. WeighRepairs and RepairEncoding start from
 * text already decoded and offer repairs, best first, each with a chain of misreadings that
 * UndoMisreadings applies to the whole text. PlanRepair, RepairLines and RepairToUtf8 do the work
 * line by line, so that correct lines stay as they are. The vetoes that rule repairs out and the
 * sampling of long input are tested on their own at the end.
 */
#include "EncodingDoctor.h"

#include "TestText.h"
#include "TextCodec.h"
#include "Vetoes.h"

#include <QtTest>

// The sentence with every Czech letter, in every code page and in its common misreadings.
class TestEncodingDoctor : public QObject
{
    Q_OBJECT

private slots:
    // Czech and its neighbours are told by the language their reading reads best in.
    void tellSingleByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("charset"); // empty: cannot tell
        // Where the bytes past ASCII are few, the doctor may abstain, but never name another.
        QTest::addColumn<bool>("mayAbstain");
        // The literals are broken where a letter that is also a hexadecimal digit follows an
        // escape. A \x escape takes as many digits as it finds, so "\xE1" directly followed by
        // "belsk" would be read as one longer number.
        QTest::newRow("Czech, Windows-1250")
            << QByteArray("P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
                          "belsk\xE9 \xF3"
                          "dy")
            << "CP1250" << false;
        QTest::newRow("Czech, ISO 8859-2")
            << QByteArray("P\xF8\xEDli\xB9 \xBElu\xBBou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
                          "belsk\xE9 \xF3"
                          "dy")
            << "ISO-8859-2" << false;
        QTest::newRow("Czech, Kamenický")
            << QByteArray("P\xA9\xA1li\xA8 \x91lu\x9Fou\x87k\x98 k\x96"
                          "\xA4 \xA3p\x88l \x83\xA0"
                          "belsk\x82 \xA2"
                          "dy")
            << "KEYBCS2" << false;
        QTest::newRow("Czech, Mac CE")
            << QByteArray("P\xDE\x92li\xE4 \xEClu\xE9ou\x8Bk\xF9 k\xF3\xCB "
                          "\x9Cp\x9El \x93\x87"
                          "belsk\x8E \x97"
                          "dy")
            << "MAC-CENTRALEUROPE" << false;
        // Without a byte past ASCII the candidate pages all read the text alike, so there is
        // nothing to choose by.
        QTest::newRow("no letter past ASCII") << QByteArray("Prilis zlutoucky kun.") << "" << false;
        // The bytes are letters in the Czech pages too, but make no words there. The doctor must
        // stay silent instead of naming the least bad page.
        QTest::newRow("Russian in Windows-1251")
            << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2, \xEA\xE0\xEA \xE4\xE5\xEB\xE0?") << ""
            << false;
        // Byte E4 is ä in Windows-1250 as well. The page is thus told by the language, German, and
        // not by a difference in the letters.
        QTest::newRow("German, Windows-1252")
            << QByteArray("Soll der gew\xE4hlte Monat unver\xE4nderlich sein?") << "CP1252"
            << false;
        // Here one byte does differ: F9 is ù in Windows-1252 but ů in Windows-1250, which would
        // make "oů" of the French word.
        QTest::newRow("French, Windows-1252") << QByteArray("Les soci\xE9t\xE9s fran\xE7"
                                                            "aises o\xF9 l'on")
                                              << "CP1252" << false;
        // This row and the next have the same sentence. Only ą differs, B9 here and B1 in ISO
        // 8859-2, while ć is E6 in both.
        QTest::newRow("Polish, Windows-1250") << QByteArray("Kiedy urz\xB9"
                                                            "dzenia USB maj\xB9 by\xE6 odrzucane")
                                              << "CP1250" << false;
        QTest::newRow("Polish, ISO 8859-2") << QByteArray("Kiedy urz\xB1"
                                                          "dzenia USB maj\xB1 by\xE6 odrzucane")
                                            << "ISO-8859-2" << false;
        // All the bytes past ASCII here are C1 or higher, where Windows-1250 and ISO 8859-2 agree
        // letter for letter. The row therefore also fixes which of the two is named when both read
        // the same.
        QTest::newRow("Hungarian, Windows-1250")
            << QByteArray("\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p") << "CP1250" << false;
        QTest::newRow("Czech, CP852")
            << QByteArray("P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5") << "CP852" << false;
        // Mac CE reads "el \xC5nimo" as Czech ("el Šnimo"); the sentence is Spanish.
        QTest::newRow("Spanish, Windows-1252, one letter past ASCII")
            << QByteArray("Cabalgar, viajar y cambiar de lugar recrean el \xE1nimo.") << "CP1252"
            << true;
        // Kamenický reads "\xF3rdenes" as "≤rdenes": a sign inside a word.
        QTest::newRow("Spanish, Windows-1252, a sign for its letter elsewhere")
            << QByteArray("Las \xF3rdenes tienen efecto inmediatamente.") << "CP1252" << true;
        // A letter alone among French words: French tells, not the Slovak that "ŕ" reads as.
        QTest::newRow("French, Windows-1252, one letter alone")
            << QByteArray("--posix Se conformer strictement \xE0 POSIX.") << "CP1252" << true;
        // A file name tells no language; its words tell it is Czech (užívatele, výkon).
        QTest::newRow("Czech file name, CP852")
            << QByteArray("u\xA7ivatele_sign\xA0l.txt") << "CP852" << true;
        // The letters are ý at EC and ň at E5; joined by an underscore, the two words give too
        // little text to count on, hence the leave to abstain.
        QTest::newRow("Czech file name, CP852, known words")
            << QByteArray("v\xECkon_dopl\xE5ky.txt") << "CP852" << true;
        QTest::newRow("German, Windows-1252, one umlaut")
            << QByteArray("Mit letzter Kraft robbt er sich in die N\xE4he seines Herrn.")
            << "CP1252" << true;
        // Mac CE reads a quote ("‹berzeugung") and a Slovak-looking "sť", "Josť", and CP852
        // "Útendu": the sentence's own words tell.
        QTest::newRow("German, Windows-1252, an umlaut only at a word's start")
            << QByteArray("Aus \xDC"
                          "berzeugung schweigen ist die freiwillige Art.")
            << "CP1252" << true;
        // No letter past ASCII at all, only the quotes BB and AB, which ISO 8859-2 would read as
        // the letters ť and Ť.
        QTest::newRow("German, Windows-1252, guillemets alone")
            << QByteArray("\xBB%systemd_postun_with_restart\xAB erwartet die neu zu startenden "
                          "Units.")
            << "CP1252" << true;
        QTest::newRow("Spanish, Windows-1252, a word Slovak could end with")
            << QByteArray("Si no quieres ser un recuerdo, s\xE9 un reloco.") << "CP1252" << true;
        QTest::newRow("Spanish, Windows-1252, a name")
            << QByteArray("-- Camilo Jos\xE9 Cela.") << "CP1252" << true;
        QTest::newRow("French, Windows-1252, a capital in CP852")
            << QByteArray("-x, --extended Afficher la sortie au format \xE9tendu.") << "CP1252"
            << true;
        // Windows-1250 would turn these two words into "č" and "perň", letters that Czech does
        // have, so only the words around them speak for Italian.
        QTest::newRow("Italian, Windows-1252")
            << QByteArray("Con questo pacchetto \xE8 disponibile il supporto, per\xF2 non sempre.")
            << "CP1252" << true;
        // No abstaining here although å is the only letter past ASCII: it occurs twice, and the
        // sentence is long enough.
        QTest::newRow("Swedish, Windows-1252")
            << QByteArray("Om samma objekt anges flera g\xE5nger p\xE5 kommandoraden.") << "CP1252"
            << false;
        // Windows-1250 reads the "č" as a quote that nothing closes, or a dagger starting a word.
        QTest::newRow("Slovak file name, Mac CE") << QByteArray("\x8B"
                                                                "as_--.txt")
                                                  << "MAC-CENTRALEUROPE" << true;
        QTest::newRow("Slovak file name, Kamenický")
            << QByteArray("\x87lovekom_pozeraj.txt") << "KEYBCS2" << true;
        // A single letter has no word around it, and several pages read the byte as some letter.
        QTest::newRow("one byte") << QByteArray("\xE1") << "" << false;
    }

    // An abstention passes only in rows that allow it. A wrong charset fails even there, since the
    // early return is taken only when nothing was named.
    void tellSingleByte()
    {
        QFETCH(QByteArray, bytes);
        const std::optional<Charset> charset =
            TellSingleByte(std::string_view(bytes.data(), bytes.size()));
        QFETCH(bool, mayAbstain);
        if (!charset && mayAbstain)
            return;
        // No charset is turned into an empty string, which is how the rows write that the doctor
        // cannot tell.
        QTEST(charset ? QString::fromLatin1(IconvName(*charset)) : QString(), "charset");
    }

    void repairEncoding_data()
    {
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("repaired"); // empty: looks right
        // The misreading in Czech words, as ChainInWords gives it, which checks the cause found
        // and not just the text.
        QTest::addColumn<QString>("chain");
        // Where the characters a repair changes are few, the doctor may abstain instead.
        QTest::addColumn<bool>("mayAbstain");
        const QString sentence = QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy");
        // Each Czech letter became two characters: ř is C5 99 in UTF-8, and Windows-1250 reads
        // these bytes as Ĺ and ™. The second byte of ň, 88, is undefined there and stands as
        // U+0088, so the repair must take such control characters back as bytes.
        QTest::newRow("UTF-8 read as Windows-1250")
            << QString::fromUtf8("PĹ™Ă\u00ADliĹˇ ĹľluĹĄouÄŤkĂ˝ kĹŻĹ\u0088 ĂşpÄ›l ÄŹĂˇbelskĂ© Ăłdy")
            << sentence << QString::fromUtf8("UTF-8 čtené jako Windows-1250") << false;
        // ISO 8859-2 has control characters at 80 to 9F, so the second byte of ř shows as U+0099
        // where Windows-1250 has ™.
        QTest::newRow("UTF-8 read as ISO 8859-2")
            << QString::fromUtf8("PĹ\u0099Ă\u00ADliĹĄ ĹžluĹĽouÄ\u008DkĂ˝ kĹŻĹ\u0088 ĂşpÄ\u009Bl "
                                 "Ä\u008FĂĄbelskĂŠ Ăłdy")
            << sentence << QString::fromUtf8("UTF-8 čtené jako ISO 8859-2") << false;
        QTest::newRow("UTF-8 read as Windows-1252")
            << QString::fromUtf8("PÅ™Ã\u00ADliÅ¡ Å¾luÅ¥ouÄ\u008DkÃ½ kÅ¯Åˆ ÃºpÄ›l Ä\u008FÃ¡belskÃ© "
                                 "Ã³dy")
            << sentence << QString::fromUtf8("UTF-8 čtené jako Windows-1252") << false;
        // The pages agree on most Czech letters, so only š, ž and ť are damaged: their bytes 9A,
        // 9E and 9D become control characters.
        QTest::newRow("Windows-1250 read as ISO 8859-2")
            << QString::fromUtf8("Příli\u009A \u009Elu\u009Doučký kůň úpěl ďábelské ódy")
            << sentence << QString::fromUtf8("Windows-1250 čtené jako ISO 8859-2") << false;
        // One letter is too little to change text between code pages, but a control character
        // is no text: what turns it into a letter is told by it.
        QTest::newRow("Windows-1250 read as ISO 8859-2, one letter")
            << QString::fromUtf8("Také je mo\u009Eno přesunout")
            << QString::fromUtf8("Také je možno přesunout")
            << QString::fromUtf8("Windows-1250 čtené jako ISO 8859-2") << false;
        // The opposite direction leaves no control characters as a clue: š, ž and ť turn into ą, ľ
        // and », all of them ordinary in some text.
        QTest::newRow("ISO 8859-2 read as Windows-1250")
            << QString::fromUtf8("Přílią ľlu»oučký kůň úpěl ďábelské ódy") << sentence
            << QString::fromUtf8("ISO 8859-2 čtené jako Windows-1250") << false;
        // Hardly a letter survives here: ř at FD becomes ý, and í at A1 becomes a lone háček.
        QTest::newRow("CP852 read as Windows-1250")
            << QString::fromUtf8("Pýˇliç §luśouźkě k…ĺ ŁpŘl Ô\u00A0belsk‚ ˘dy") << sentence
            << QString::fromUtf8("CP852 čtené jako Windows-1250") << false;
        QTest::newRow("Kamenický read as CP852")
            << QString::fromUtf8("PęíliĘ Ĺlučouçkś kľĄ úpłl âábelské ódy") << sentence
            << QString::fromUtf8("Kamenický čtené jako CP852") << false;
        // One letter grows with each step: ř became Ĺ™ first, then Ĺ (C4 B9) became Äą and ™ (E2
        // 84 A2) became â„˘. The chain has two steps, and undoing only one would leave text that
        // is still misread.
        QTest::newRow("UTF-8 read as Windows-1250, twice")
            << QString::fromUtf8("PÄąâ„˘Ä‚Â\u00ADliÄąË‡ ÄąÄľluÄąÄ„ouĂ„Ĺ¤kÄ‚Ëť kÄąĹ»ÄąÂ\u0088 "
                                 "Ä‚ĹźpĂ„â€şl Ă„ĹąÄ‚Ë‡belskÄ‚Â© Ä‚Ĺ‚dy")
            << sentence
            << QString::fromUtf8("UTF-8 čtené jako Windows-1250, pak UTF-8 čtené jako "
                                 "Windows-1250")
            << false;
        // Where the models cannot tell, the words can: the one the Czech fortunes hold.
        QTest::newRow("a word of Czech letters, misread")
            << QString::fromUtf8("věkon") << QString::fromUtf8("výkon")
            << QString::fromUtf8("CP852 čtené jako Windows-1250") << true;
        // á is A0 in CP852, which Windows-1250 reads as a no-break space. What looks like two
        // pieces has to be seen as one word.
        QTest::newRow("a word with a no-break space")
            << QString::fromUtf8("z\u00A0pis") << QString::fromUtf8("zápis")
            << QString::fromUtf8("CP852 čtené jako Windows-1250") << true;
        // Byte 9E is ž in Windows-1250 but ě in Mac CE, so "vždy" and "vědy" are both made of
        // Czech letters, and the letters alone cannot decide.
        QTest::newRow("two readings of Czech letters")
            << QString::fromUtf8("v\u009Edy") << QString::fromUtf8("vždy")
            << QString::fromUtf8("Windows-1250 čtené jako ISO 8859-2") << true;
        // CP852 has Ü at 9A, the byte of š in Windows-1250. A capital after another capital at the
        // start of a word is the only trace of it.
        QTest::newRow("a capital umlaut inside a word")
            << QString::fromUtf8("Level 3 VÜechny znaky")
            << QString::fromUtf8("Level 3 Všechny znaky")
            << QString::fromUtf8("Windows-1250 čtené jako CP852") << true;
        // A letter of Spanish the Czech model barely tells from the misreading; never a letter
        // none of the languages write (CP852 reads the same bytes as "ƈrdenes").
        QTest::newRow("a neighbour's word with one letter misread")
            << QString::fromUtf8("Esto se conoce como un grupo de Ăłrdenes.")
            << QString::fromUtf8("Esto se conoce como un grupo de órdenes.")
            << QString::fromUtf8("UTF-8 čtené jako Windows-1250") << true;
        // Hungarian, not a second misreading into "Örta ‚s" (a low quote nothing closes).
        QTest::newRow("a neighbour's capital and accent")
            << QString::fromUtf8("ĂŤrta David MacKenzie Ă©s Jim Meyering.")
            << QString::fromUtf8("Írta David MacKenzie és Jim Meyering.")
            << QString::fromUtf8("UTF-8 čtené jako Windows-1250") << false;
        // No word starts with a superscript ("m²" is right where it stands).
        QTest::newRow("a number sign that starts a word")
            << QString::fromUtf8("Odpojí volající proces od jeho ²ídícího terminálu.")
            << QString::fromUtf8("Odpojí volající proces od jeho řídícího terminálu.")
            << QString::fromUtf8("CP852 čtené jako Kamenický")
            << true; // one character between code pages is too little to change text
        QTest::newRow("the start the issue shows")
            << QString::fromUtf8("PĹ™Ă\u00ADliĹˇ ĹľluĹĄouÄŤkĂ˝")
            << QString::fromUtf8("Příliš žluťoučký")
            << QString::fromUtf8("UTF-8 čtené jako Windows-1250") << false;
        QTest::newRow("Czech, right") << sentence << ""
                                      << "" << false;
        QTest::newRow("English") << "The quick brown fox jumps over the lazy dog."
                                 << ""
                                 << "" << false;
        // Umlauts and ß are correct German, so a text rich in letters that Czech lacks must not be
        // taken for a misreading.
        QTest::newRow("German") << QString::fromUtf8(
            "Grüße aus Köln: Die Straße ist schön, Übermut tut selten gut.")
                                << ""
                                << "" << false;
        QTest::newRow("no letter past ASCII") << "Prilis zlutoucky kun 42."
                                              << ""
                                              << "" << false;
        // Correct text of Czech's neighbours, and Czech with symbols, is left as it is.
        const char *const right[] = {"Kiedy urządzenia USB mają być odrzucane",
                                     "El daño fue grave, ¿verdad?",
                                     "Les sociétés françaises",
                                     "En utilisant le polynôme de IEEE-802.3 (Ethernet).",
                                     "Der »robots.txt« wird geladen",
                                     "»private«, »vepa«, »bridge«, »passthru« und »source«.",
                                     "Con questo pacchetto è disponibile il supporto",
                                     "Oplist navnene på alle Vim-servere som der kan findes.",
                                     "Om samma objekt anges flera gånger på kommandoraden",
                                     "Não foi possível abrir o arquivo",
                                     "Nu s-a putut deschide fișierul",
                                     "Soll der gewählte Monat unveränderlich sein?",
                                     "Bol to veľmi pekný deň",
                                     "Árvíztűrő tükörfúrógép",
                                     "Cena: 1 200 Kč ± 5 %",
                                     "Copyright © 2024 Jiří Novák",
                                     "Teplota 20 °C, (®) značka",
                                     "Ahoj 😀 jak se máš?",
                                     "Platí x≤y pro každé číslo",
                                     "Plocha je 20 m²",
                                     "Zprávy v Unicode, objem 5 m³",
                                     "x²+y² = 3½",
                                     "│Název│Velikost│",
                                     "dvojkový souborový výpis",
                                     "přípona, jejímž připojením ke jménu",
                                     "compañía_tres.txt",
                                     "neuveriteľne_čudní.txt"};
        // Each text is its own row name, so a failure shows at once which sentence was taken for
        // misread.
        for (const char *text : right)
            QTest::newRow(text) << QString::fromUtf8(text) << ""
                                << "" << false;
    }

    // Rows whose text is right expect no repair at all; the others expect the first repair to give
    // the sentence, by its preview and by its chain applied to the full text. Both are checked
    // because the preview alone would not show that the chain works.
    void repairEncoding()
    {
        QFETCH(QString, seen);
        QFETCH(QString, repaired);
        QFETCH(bool, mayAbstain);
        const EncodingVerdict verdict = WeighRepairs(seen.toStdU16String());
        const std::vector<EncodingRepair> &repairs = verdict.repairs;
        // Passes only when the verdict itself says it cannot tell. A wrong repair, or no repair
        // without that word, goes on to the checks.
        if (mayAbstain && verdict.cannotTell)
            return;
        if (repaired.isEmpty()) {
            // The message is an argument like any other and may be evaluated when the check
            // passes, so front() is kept from an empty vector.
            QVERIFY2(repairs.empty(), repairs.empty() ? "" : qPrintable(Q(repairs.front().start)));
            return;
        }
        // At least one repair, because front() follows, and not more than three to choose from.
        QVERIFY(!repairs.empty() && repairs.size() <= 3);
        QCOMPARE(Q(repairs.front().start), repaired);
        // The result is optional, so it is checked before it is read.
        const std::optional<UnicodeString> whole =
            UndoMisreadings(seen.toStdU16String(), repairs.front().chain);
        QVERIFY(whole);
        QCOMPARE(Q(*whole), repaired);
        QTEST(Q(ChainInWords(repairs.front().chain)), "chain");
    }

    // UTF-8 read as Windows-1250, which lacks 81 83 88 90 98, usually loses them: dropped, or
    // written as '?' or U+FFFD. The byte is restored where its word tells which it was (after Ĺ:
    // Ł Ń ň Ő Ř); elsewhere U+FFFD stays and is counted.
    void lossyGarblingIsRestored_data()
    {
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("repaired");
        // How many characters stay as U+FFFD in the repaired text.
        QTest::addColumn<int>("unrestored");
        const QString horse = QString::fromUtf8("Žluťoučký kůň");
        // The last letter, ň, is C5 88 in UTF-8. Windows-1250 lacks 88, so only Ĺ is left of it
        // and the word "ků" has to tell which letter it was.
        QTest::newRow("dropped") << QString::fromUtf8("Ĺ˝luĹĄouÄŤkĂ˝ kĹŻĹ") << horse << 0;
        QTest::newRow("written as U+FFFD")
            << QString::fromUtf8("Ĺ˝luĹĄouÄŤkĂ˝ kĹŻĹ\uFFFD") << horse << 0;
        QTest::newRow("written as ?") << QString::fromUtf8("Ĺ˝luĹĄouÄŤkĂ˝ kĹŻĹ?") << horse << 0;
        // The same lone Ĺ stands for two letters here: Ř, C5 98, at the start of the first word
        // and ň, C5 88, at the end of the last.
        QTest::newRow("Ř at a word's start")
            << QString::fromUtf8("ĹĂ\u00ADm a PlzeĹ") << QString::fromUtf8("Řím a Plzeň") << 0;
        // The same Ĺ is restored within a word but not in the brackets, where it is a word by
        // itself. It becomes U+FFFD and makes the count 1.
        QTest::newRow("a letter alone in brackets, untold")
            << QString::fromUtf8("Ĺ˝luĹĄouÄŤkĂ˝ kĹŻĹ (Ĺ)")
            << QString::fromUtf8("Žluťoučký kůň (\uFFFD)") << 1;
    }

    // The count of lost characters is asked for twice, from UndoMisreadings over the text and from
    // the repair itself. For texts this short both must agree with the row.
    void lossyGarblingIsRestored()
    {
        QFETCH(QString, seen);
        const std::vector<EncodingRepair> repairs = RepairEncoding(seen.toStdU16String());
        QVERIFY(!repairs.empty());
        QCOMPARE(Q(ChainInWords(repairs.front().chain)),
                 QString::fromUtf8("UTF-8 čtené jako Windows-1250"));
        size_t unrestored = 0;
        const std::optional<UnicodeString> whole =
            UndoMisreadings(seen.toStdU16String(), repairs.front().chain, &unrestored);
        QVERIFY(whole);
        QTEST(Q(*whole), "repaired");
        QTEST(int(unrestored), "unrestored");
        QTEST(int(repairs.front().unrestored), "unrestored");
    }

    // A text that reads as misread but that no repair restores is told as such.
    void misreadTextIsTold_data()
    {
        QTest::addColumn<QString>("seen");
        QTest::addColumn<bool>("misread");
        // The pairs look like UTF-8 read as Windows-1250, but two of the three lack their second
        // byte and no word is there to tell it.
        QTest::newRow("misread letters alone") << QString::fromUtf8("ÄŤ Ĺ Ă") << true;
        QTest::newRow("Czech, right") << QString::fromUtf8("Žluťoučký kůň") << false;
        QTest::newRow("Polish, right") << QString::fromUtf8("mają być odrzucane") << false;
        QTest::newRow("ASCII") << "Zlutoucky kun" << false;
        // Odd as text, yet no sign of misreading: a long run of one correct letter must not tip
        // the judgement.
        QTest::newRow("a run of one letter") << QString(5000, QChar(0x010D)) << false;
        // Here the letters are gone and just question marks are left, many of them inside words.
        // The next row has them where questions end, which must count for nothing.
        QTest::newRow("characters lost as ?")
            << QString::fromUtf8("P???\u00ADli?? ??lu??ou\u00C4?k?? k???") << true;
        QTest::newRow("questions") << QString::fromUtf8("Jak se máš? Co? „Proč?“") << false;
    }

    void misreadTextIsTold()
    {
        QFETCH(QString, seen);
        // Holds for the misread rows as well: LooksMisread is meant for texts that get no repair,
        // so a row that could be repaired would test the wrong thing.
        QVERIFY(RepairEncoding(seen.toStdU16String()).empty());
        QTEST(LooksMisread(seen.toStdU16String()), "misread");
    }

    // Two texts joined, one misread: its lines are repaired, the other's left alone, whichever
    // comes first; a text misread whole is repaired line by line alike.
    void partlyMisreadTextByLines_data()
    {
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("repaired");
        QTest::addColumn<int>("changed");
        // The right half ends its lines with LF and the garbled one with CRLF, so a repair that
        // altered or unified line ends would show.
        const QString right = QString::fromUtf8("Žluťoučký kůň úpěl.\nPříliš mnoho řečí škodí.\n");
        const QString garbled =
            QString::fromUtf8("Ĺ˝luĹĄouÄŤkĂ˝ kĹŻĹ\u0088 ĂşpÄ›l.\r\nPĹ™Ă\u00ADliĹˇ mnoho "
                              "Ĺ™eÄŤĂ\u00AD ĹˇkodĂ\u00AD.\r\n");
        const QString mended =
            QString::fromUtf8("Žluťoučký kůň úpěl.\r\nPříliš mnoho řečí škodí.\r\n");
        // Whether RepairToUtf8 takes the text. It declines the mixed texts and also the one that
        // is right throughout.
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("right, then misread") << right + garbled << right + mended << 2 << false;
        QTest::newRow("misread, then right") << garbled + right << mended + right << 2 << false;
        QTest::newRow("misread whole") << garbled << mended << 2 << true;
        // Without U+0088 the garbled ň is a lone Ĺ, which must still be restored, with nothing
        // left to count as unrestored.
        QTest::newRow("misread whole, a byte lost")
            << QString(garbled).remove(QChar(0x88)) << mended << 2 << true;
        QTest::newRow("right whole") << right << right << 0 << false;
    }

    // RepairToUtf8 takes a text misread whole, and gives what RepairLines does.
    void partlyMisreadTextByLines()
    {
        QFETCH(QString, seen);
        const UnicodeString text = seen.toStdU16String();
        // The plan is made once from the whole text and given to both ways of repairing, so a
        // difference between them cannot come from the plan.
        const RepairPlan plan = PlanRepair(text);
        RepairedLines repaired;
        RepairLines(text, plan, repaired);
        QTEST(Q(repaired.text), "repaired");
        QTEST(int(repaired.changed), "changed");
        QCOMPARE(int(repaired.unrestored), 0);

        RepairedLines atOnce;
        std::string utf8;
        const bool taken = RepairToUtf8(text, plan, atOnce, utf8);
        QTEST(taken, "atOnce");
        // A text it declines has no output to compare; that it was declined is already checked.
        if (!taken)
            return;
        // The quick way writes UTF-8 and the other UTF-16, so the two are compared as strings of
        // characters. The counts of lines and the chain must match too, as either way may serve
        // the same text.
        QCOMPARE(QString::fromStdString(utf8), Q(repaired.text));
        QCOMPARE(atOnce.lines, repaired.lines);
        QCOMPARE(atOnce.changed, repaired.changed);
        QVERIFY(atOnce.chain == repaired.chain);
    }

    // What no misreading does: each veto, by a repair that meets it and no veto before it.
    void vetoes_data()
    {
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("repaired");
        QTest::addColumn<int>("steps"); // 1: UTF-8 read as Windows-1250; 2: then CP852 as it
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("veto");
        const int utf8 = int(Charset::Utf8), cp852 = int(Charset::Cp852);
        // Turns the C strings into QString and the enumerators into int, the types of the columns,
        // so a row below fits on a line or two.
        const auto row = [](const char *name, const char *seen, const char *repaired, int steps,
                            int written, doctor::Veto veto) {
            QTest::newRow(name) << QString::fromUtf8(seen) << QString::fromUtf8(repaired) << steps
                                << written << int(veto);
        };
        row("a repair", "PĹ™Ă\u00ADliĹˇ kĹŻĹ", "Příliš kůň", 1, utf8, doctor::Veto::None);
        // The repaired texts are written out by hand and not computed from the chain. Each row can
        // thus meet just the veto it is meant for.
        row("unchanged", "Příliš", "Příliš", 1, utf8, doctor::Veto::Unchanged);
        row("an odd symbol more", "Ăłrdenes", "¤rdenes", 1, utf8, doctor::Veto::MoreOdd);
        row("a Latin letter no language writes", "Ăłrdenes", "ƈrdenes", 1, utf8,
            doctor::Veto::ForeignLatin);
        // The second step puts a single Greek letter into a Latin word. The next row has a whole
        // word of another script, by UTF-8 misread once, and passes.
        row("another script, by two steps", "compañía", "compaϤa", 2, utf8,
            doctor::Veto::OtherScript);
        row("another script, by UTF-8 misread once", "ĐźŃ€Đ¸Đ˛ĐµŃ‚ Ivane", "Привет Ivane", 1, utf8,
            doctor::Veto::None);
        row("a sign of a letter, byte for byte", "également à", "‚galement à", 1, cp852,
            doctor::Veto::SignsOfLetters);
        // The seen text has an opening and a closing quote; the repair would make both the same
        // and leave the pair open.
        row("quotes that paired", "»private« mode", "»private» mode", 1, utf8,
            doctor::Veto::QuotesUnpaired);
        row("a low quote opened", "Írta és", "Írta ‚s", 1, utf8, doctor::Veto::LowQuoteOpened);
        // The changed letter is a word by itself, with no neighbours that could speak for the
        // change.
        row("letters alone", "Znak ą a ę", "Znak ľ a ę", 1, utf8, doctor::Veto::LettersAlone);
        row("number signs where they stand", "Plocha 5 m³", "Plocha 5 mł", 1, utf8,
            doctor::Veto::NumberSignsAlone);
        // The question marks are letters already lost. The repair would keep them and only swap
        // the characters left between them, so it mends nothing.
        row("characters lost, byte for byte", "nahl?©dnout v?\u00ADce mluv?\u00ADte",
            "nahl?řdnout v?§ce mluv?§te", 1, cp852, doctor::Veto::LostKept);
    }

    void vetoes()
    {
        QFETCH(QString, seen);
        QFETCH(QString, repaired);
        QFETCH(int, steps);
        QFETCH(int, written);
        // Each step names the charset the text was written in and then the one it was read as. The
        // second step is added where the row asks for two.
        std::vector<Misreading> chain{{Charset(written), Charset::Windows1250}};
        if (steps == 2)
            chain.push_back({Charset::Cp852, Charset::Windows1250});
        const std::u16string text = seen.toStdU16String();
        // Built from the text as seen, then asked about a repaired text together with the chain
        // that led to it.
        const doctor::Vetoes vetoes(text);
        QTEST(int(vetoes.Of(repaired.toStdU16String(), chain)), "veto");
    }

    // A long text's sample keeps only its lines past ASCII, wherever they stand, and cuts a
    // line too long, and pieces, only where a character starts: UTF-8 stays UTF-8.
    void byteSampleKeepsTellingLinesWhole_data()
    {
        // How many bytes Add gets at a time, with 0 for the whole text in one call.
        QTest::addColumn<int>("piece");
        QTest::newRow("at once") << 0;
        // Seven does not divide evenly into two-byte letters, so pieces end inside characters and
        // lines, and the sample has to join them again.
        QTest::newRow("7 bytes at a time") << 7;
    }

    void byteSampleKeepsTellingLinesWhole()
    {
        QFETCH(int, piece);
        // 2000 lines of 45 bytes are 90,000 bytes, far above the limit of 1024, so the sample must
        // choose what it keeps.
        std::string english;
        for (int i = 0; i < 2000; ++i)
            english += "The quick brown fox jumps over the lazy dog.\n";
        std::string run = "x"; // so that a line's cut falls inside a character
        for (int i = 0; i < 3000; ++i)
            run += "\xC4\x8D"; // č
        // The telling line stands between two blocks of plain English, so neither the start nor
        // the end of the text would be enough. The last line, of 6001 bytes, is longer than the
        // whole sample and has to be cut.
        const std::string text = english + "Mal\xC3\xA9 \xC5\xA1\n" + english + run + "\n";
        ByteSample sample(1024);
        // With piece 0 the step is the full length, so the loop runs once.
        for (size_t at = 0; at<text.size(); at += piece> 0 ? size_t(piece) : text.size())
            sample.Add(std::string_view(text).substr(at, piece > 0 ? size_t(piece) : text.size()));
        QVERIFY(!sample.Whole());
        const std::string taken = sample.Take();
        // Conversion fails on a broken sequence, so this proves that no cut fell inside a
        // character.
        QVERIFY(Utf8ToUtf16(taken));
        // rfind from position 0 can match only at the start. The long line must follow the short
        // one directly, with the English between them gone.
        QVERIFY(taken.rfind("Mal\xC3\xA9 \xC5\xA1\nx\xC4\x8D", 0) == 0);
        QVERIFY(taken.find("fox") == std::string::npos);

        // Below the limit nothing is dropped: the plain ASCII line stays too, although no line
        // break ends it, and Whole() tells that the sample is the full text.
        ByteSample small(1024);
        small.Add("Mal\xC3\xA9 \xC5\xA1\nfox");
        QVERIFY(small.Whole());
        QCOMPARE(small.Take(), std::string("Mal\xC3\xA9 \xC5\xA1\nfox"));
    }
};

QTEST_APPLESS_MAIN(TestEncodingDoctor)
#include "tst_encodingdoctor.moc"
