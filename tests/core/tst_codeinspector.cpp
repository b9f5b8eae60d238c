/*
 * Checks what the inspector tells about a byte or a character: its figures, names, encodings and
 * readings in six code pages, then the tip made of them, the cells of a table row and the steps of
 * zooming. Most tests are pairs, where a _data slot fills rows with expected values and the slot
 * of the same name fetches one row and compares. InspectCode starts from a code of the table and
 * InspectCharacter from any code point; both give a CodeInspection, which TipOf turns into a tip
 * and SpokenTip into one string. Code pages are told by position, so the lists of readings and the
 * page numbers rely on one order. The comparison with the system's converters needs them installed
 * and is skipped where they are not.
 */
#include "CodeInspector.h"
#include "CodeNames.h"
#include "CodePages.h"
#include "CodeTip.h"
#include "TableRow.h"
#include "TestText.h"
#include "Zoom.h"

#include <QProcess>
#include <QtTest>

#include <iconv.h>

// Qt Test calls the private slots one by one and runs a slot's _data partner first to fill its
// rows. SystemReading stands above that section, so it is a helper and not a test. The class has
// no fields, so no test relies on what another one left behind.
class TestCodeInspector : public QObject
{
    Q_OBJECT

    // What the system's converter makes of a byte: its code point, or kUndefinedByte; nullopt
    // where the converter is not installed.
    static std::optional<char16_t> SystemReading(const QString &iconvName,
                                                 const QString &recodeName, int byte)
    {
        // Both branches below leave the converter's UTF-8 output here, so that one rule at the end
        // decides what counts as a character.
        QByteArray utf8;
        // iconv is used when the row gives a name for it; otherwise the recode program is run as a
        // process of its own.
        if (!iconvName.isEmpty()) {
            // iconv_open takes the target first and the source second. A failure means that this
            // conversion is not offered, which must stay apart from a byte the page does not
            // define: the first skips the test, the second is a result to compare.
            iconv_t cd = iconv_open("UTF-8", qPrintable(iconvName));
            if (cd == iconv_t(-1))
                return std::nullopt;
            // One character takes at most 4 bytes in UTF-8, so 8 leave room.
            char in = char(byte), out[8];
            // iconv moves both pointers and lowers both counts as it works. It therefore gets
            // copies, and the distance from out to outPtr is afterwards the number of bytes
            // written.
            char *inPtr = &in, *outPtr = out;
            size_t inLeft = 1, outLeft = sizeof out;
            // Only size_t(-1) is a failure. Other results count characters converted irreversibly
            // and may be above zero.
            const bool defined = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1);
            // Closed before the result is looked at, so that the return for an undefined byte does
            // not leak the descriptor.
            iconv_close(cd);
            if (!defined)
                return kUndefinedByte;
            utf8 = QByteArray(out, int(outPtr - out));
        } else {
            QProcess recode;
            // The request has the form source..target, and -f lets recode go on where the
            // conversion could not be reversed.
            recode.start(QStringLiteral("recode"), {QStringLiteral("-f"), recodeName + "..UTF-8"});
            // Starting fails where the program is not installed, which is told the same way as a
            // missing iconv conversion.
            if (!recode.waitForStarted())
                return std::nullopt;
            recode.write(QByteArray(1, char(byte)));
            // recode works as a filter and reads until its input ends. Without closing the channel
            // it would wait for more, and waitForFinished would run into its timeout.
            recode.closeWriteChannel();
            recode.waitForFinished();
            utf8 = recode.readAllStandardOutput();
        }
        const QString text = QString::fromUtf8(utf8);
        // A reading counts only if it is exactly one UTF-16 unit. Empty output, a surrogate pair
        // or a letter followed by a combining mark all become kUndefinedByte, since a code page
        // table holds one unit for a byte.
        return text.size() == 1 ? text[0].unicode() : kUndefinedByte;
    }

private slots:
    // The name of a row is more than a caption: the test compares it with the label of the page. A
    // new page needs its exact label here and its index in CzechCodePages().
    void codePagesAgainstTheSystem_data()
    {
        QTest::addColumn<int>("page");
        // A row names its converter in one of these two columns, and SystemReading turns to
        // recodeName only when iconvName is empty.
        QTest::addColumn<QString>("iconvName");
        QTest::addColumn<QString>("recodeName");
        QTest::newRow("Windows-1250") << 0 << "CP1250"
                                      << "";
        QTest::newRow("ISO 8859-2") << 1 << "ISO-8859-2"
                                    << "";
        QTest::newRow("CP852") << 2 << "CP852"
                               << "";
        QTest::newRow("Kamenický") << 3 << ""
                                   << "KEYBCS2";
        QTest::newRow("Mac CE") << 4 << "MAC-CENTRALEUROPE"
                                << "";
        QTest::newRow("CP437") << 5 << "CP437"
                               << "";
    }

    // Every byte of the committed tables as the converters they were generated from read it,
    // and every character named.
    void codePagesAgainstTheSystem()
    {
        QFETCH(int, page);
        QFETCH(QString, iconvName);
        QFETCH(QString, recodeName);
        const CodePage &codePage = CzechCodePages()[size_t(page)];
        // Ties the row to its page before any byte is compared. If the pages changed places, this
        // fails at once instead of reporting a puzzling difference at some byte.
        QCOMPARE(Q(codePage.label), QString::fromUtf8(QTest::currentDataTag()));
        for (int byte = 0; byte < 256; ++byte) {
            const char16_t unit = codePage.units[size_t(byte)];
            // A defined unit must have an entry among the names, or the inspector could not name
            // that character. The message gives the byte in decimal, because the loop would not
            // show where it stopped.
            QVERIFY2(unit == kUndefinedByte || CodeNameOf(unit), qPrintable(QString::number(byte)));
            // Asked anew for each byte, so a missing converter is already noticed at byte 0 and
            // QSKIP then leaves the rest of this row.
            const std::optional<char16_t> system = SystemReading(iconvName, recodeName, byte);
            if (!system)
                QSKIP("the converter is not installed");
            // Undefined bytes are compared too, since both sides use kUndefinedByte for them: a
            // page that defines a byte its converter rejects fails, and so does the reverse.
            QCOMPARE(unit, *system);
        }
    }

    // Every character the inspector names has a Czech name: letters by their marks, symbols
    // by CLDR's spoken names, and what neither names by the table's own.
    void czechNames_data()
    {
        QTest::addColumn<int>("codePoint");
        QTest::addColumn<QString>("czech");
        // A letter's name is put together as case, script if not Latin, letter, then the mark
        // after the preposition "s". In "malé s s háčkem" the first s is thus the letter and the
        // second the preposition.
        QTest::newRow("š") << 0x0161 << "malé s s háčkem";
        QTest::newRow("Á") << 0x00C1 << "velké A s čárkou";
        QTest::newRow("ů") << 0x016F << "malé u s kroužkem";
        QTest::newRow("ł") << 0x0142 << "malé l s přeškrtnutím";
        QTest::newRow("ß") << 0x00DF << "malé ostré s";
        QTest::newRow("Σ") << 0x03A3 << "velké řecké sigma";
        QTest::newRow("7") << 0x0037 << "číslice sedm";
        QTest::newRow("–") << 0x2013 << "krátká pomlčka";
        QTest::newRow("§") << 0x00A7 << "paragraf";
        QTest::newRow("NBSP") << 0x00A0 << "nedělitelná mezera";
        QTest::newRow("ˇ") << 0x02C7 << "háček";
        QTest::newRow("╗") << 0x2557 << "rámeček dvojitý dolů a doleva";
    }

    // The name is checked for null before it is read, because QVERIFY leaves the slot on failure.
    void czechNames()
    {
        QFETCH(int, codePoint);
        const CodeName *name = CodeNameOf(char32_t(codePoint));
        QVERIFY(name);
        QTEST(QString::fromUtf8(name->czech), "czech");
    }

    // Gathers the code points that have a name entry but neither a Czech name nor a meaning, and
    // compares the list with an empty one. A failure thus shows all of them in hexadecimal instead
    // of stopping at the first.
    void everyPrintableCharacterHasACzechName()
    {
        QStringList unnamed;
        // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xFFFF to 0 and
        // the loop would not end. Code points without an entry are passed over, and the costlier
        // InspectCharacter runs only where the Czech name is empty.
        for (char32_t cp = 0; cp <= 0xFFFF; ++cp)
            if (const CodeName *name = CodeNameOf(cp);
                name && !*name->czech && InspectCharacter(cp).meaning.empty())
                unnamed << QString::number(cp, 16);
        QCOMPARE(unnamed, QStringList());
    }

    void inspectCode_data()
    {
        QTest::addColumn<int>("code");
        // Hexadecimal has at least two digits and binary at least eight in groups of four, while
        // octal is not padded: 9 gives hex 09, oct 11, bin 0000 1001.
        QTest::addColumn<QString>("figures");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("SOH") << 1 << "dec 1 · hex 01 · oct 1 · bin 0000 0001"
                             << "SOH"
                             << "začátek záhlaví"
                             << "U+0001 START OF HEADING"
                             << "UTF-8 01 · HTML žádný odkaz (řídicí znak v HTML není dovolen)";
        // A browser does not refuse &#0; but reads it as the replacement character, so the line
        // gives that reason instead of the one for SOH.
        QTest::newRow("NUL") << 0 << "dec 0 · hex 00 · oct 0 · bin 0000 0000"
                             << "NUL"
                             << "nulový znak, konec řetězce"
                             << "U+0000 NULL"
                             << "UTF-8 00 · HTML žádný odkaz (&#0; čte prohlížeč jako U+FFFD)";
        QTest::newRow("TAB") << 9 << "dec 9 · hex 09 · oct 11 · bin 0000 1001"
                             << "HT"
                             << "tabulátor"
                             << "U+0009 CHARACTER TABULATION"
                             << "UTF-8 09 · HTML &#9;";
        QTest::newRow("EM, as ECMA-48 calls it") << 25 << "dec 25 · hex 19 · oct 31 · bin 0001 1001"
                                                 << "EM"
                                                 << "konec média"
                                                 << "U+0019 END OF MEDIUM"
                                                 << "UTF-8 19 · HTML žádný odkaz (řídicí znak v "
                                                    "HTML není dovolen)";
        QTest::newRow("space") << 32 << "dec 32 · hex 20 · oct 40 · bin 0010 0000"
                               << "SP"
                               << "mezera"
                               << "U+0020 SPACE"
                               << "UTF-8 20 · HTML &#32;";
        QTest::newRow("A") << 65 << "dec 65 · hex 41 · oct 101 · bin 0100 0001"
                           << "A"
                           << "velké A"
                           << "U+0041 LATIN CAPITAL LETTER A"
                           << "UTF-8 41 · HTML &#65;";
        // Code 127 is a control character as well, yet it is given a reference, unlike 1 or 25.
        // The refusal therefore does not cover all controls.
        QTest::newRow("DEL") << 127 << "dec 127 · hex 7F · oct 177 · bin 0111 1111"
                             << "DEL"
                             << "výmaz"
                             << "U+007F DELETE"
                             << "UTF-8 7F · HTML &#127;";
        // HTML parsers read the references 128 to 159 as Windows-1252 bytes where that page
        // defines them. &#128; would show €, not U+0080, so the line offers no reference and tells
        // what would come out.
        QTest::newRow("PAD") << 128 << "dec 128 · hex 80 · oct 200 · bin 1000 0000"
                             << "PAD"
                             << "řídicí znak C1"
                             << "U+0080 PADDING CHARACTER"
                             << "UTF-8 C2 80 · HTML žádný odkaz (&#128; čte prohlížeč jako €)";
        // Where HTML has a name for the character, the named reference comes before the numeric
        // one.
        QTest::newRow("NBSP") << 160 << "dec 160 · hex A0 · oct 240 · bin 1010 0000"
                              << "NBSP"
                              << "nedělitelná mezera"
                              << "U+00A0 NO-BREAK SPACE"
                              << "UTF-8 C2 A0 · HTML &nbsp; &#160;";
        // The table's codes are Unicode code points, so 232 is è although Windows-1250 has č at
        // that byte. In UTF-8 its bits 11 101000 are spread over two bytes, 110 00011 and 10
        // 101000, which are C3 A8.
        QTest::newRow("è") << 232 << "dec 232 · hex E8 · oct 350 · bin 1110 1000"
                           << "è"
                           << "malé e s obrácenou čárkou"
                           << "U+00E8 LATIN SMALL LETTER E WITH GRAVE"
                           << "UTF-8 C3 A8 · HTML &egrave; &#232;";
        // With 9 this is a control below 32 that HTML does let a reference name.
        QTest::newRow("CR") << 13 << "dec 13 · hex 0D · oct 15 · bin 0000 1101"
                            << "CR"
                            << "návrat vozíku"
                            << "U+000D CARRIAGE RETURN"
                            << "UTF-8 0D · HTML &#13;";
        QTest::newRow("154, a control here, š in Windows-1250")
            << 154 << "dec 154 · hex 9A · oct 232 · bin 1001 1010"
            << "SCI"
            << "řídicí znak C1"
            << "U+009A SINGLE CHARACTER INTRODUCER"
            << "UTF-8 C2 9A · HTML žádný odkaz (&#154; čte prohlížeč jako š)";
        QTest::newRow("150: a dash to a parser")
            << 150 << "dec 150 · hex 96 · oct 226 · bin 1001 0110"
            << "SPA"
            << "řídicí znak C1"
            << "U+0096 START OF GUARDED AREA"
            << "UTF-8 C2 96 · HTML žádný odkaz (&#150; čte "
               "prohlížeč jako –)";
        // Windows-1252 leaves 129 undefined, so there is no other character to tell of and the
        // wording is that of the lower controls.
        QTest::newRow("129, which Windows-1252 lacks")
            << 129 << "dec 129 · hex 81 · oct 201 · bin 1000 0001"
            << "HOP"
            << "řídicí znak C1"
            << "U+0081 HIGH OCTET PRESET"
            << "UTF-8 C2 81 · HTML žádný odkaz (řídicí znak v HTML není dovolen)";
    }

    // QTEST compares a value with the named column of the current row. The glyph is fetched by
    // hand because it is used twice: its text is compared, and its length tells whether the
    // inspection must call it an abbreviation, as for "HT" but not for "A".
    void inspectCode()
    {
        QFETCH(int, code);
        const CodeInspection inspection = InspectCode(code);
        QTEST(Q(inspection.figures), "figures");
        QFETCH(QString, glyph);
        QCOMPARE(Q(inspection.glyph), glyph);
        QCOMPARE(inspection.abbreviated, glyph.size() > 1); // abbreviations have 2 letters or more
        QTEST(Q(inspection.meaning), "meaning");
        QTEST(Q(inspection.unicode), "unicode");
        QTEST(Q(inspection.encoded), "encoded");
        // Only the two codes the table shows as U+0005 say so.
        QCOMPARE(inspection.tableNote.empty(), code != 0 && code != 9);
    }

    // What the same byte stands for in Windows-1250, ISO 8859-2, CP852, Kamenický, Mac CE, CP437.
    void byteInEveryCodePage_data()
    {
        QTest::addColumn<int>("code");
        // One reading for each code page, in the order listed above, so a missing entry would
        // shift the ones after it.
        QTest::addColumn<QStringList>("readings");
        // Stands where the page gives the byte the same code point as the table does, that is, the
        // byte's own number.
        const QString same = "tentýž znak";
        // Two kinds of nothing printable: Windows-1250 leaves the byte undefined, which is said in
        // words, while ISO 8859-2 really has U+0081 there and so reads as the same character.
        QTest::newRow("0x81, undefined in 1250")
            << 0x81
            << QStringList{"nedefinován, program ho čte jako U+0081 HIGH OCTET PRESET",
                           same,
                           "ü  U+00FC LATIN SMALL LETTER U WITH DIAERESIS",
                           "ü  U+00FC LATIN SMALL LETTER U WITH DIAERESIS",
                           "Ā  U+0100 LATIN CAPITAL LETTER A WITH MACRON",
                           "ü  U+00FC LATIN SMALL LETTER U WITH DIAERESIS"};
        // U+00A9 is ©, which Windows-1250 and Mac CE both have at byte A9. Two pages far apart in
        // the list thus agree with the table, while the others differ.
        QTest::newRow("0xA9") << 0xA9
                              << QStringList{same,
                                             "Š  U+0160 LATIN CAPITAL LETTER S WITH CARON",
                                             "ę  U+0119 LATIN SMALL LETTER E WITH OGONEK",
                                             "ř  U+0159 LATIN SMALL LETTER R WITH CARON",
                                             same,
                                             "⌐  U+2310 REVERSED NOT SIGN"};
        QTest::newRow("0xE8") << 0xE8 << QStringList{"č  U+010D LATIN SMALL LETTER C WITH CARON",
                                                     "č  U+010D LATIN SMALL LETTER C WITH CARON",
                                                     "Ŕ  U+0154 LATIN CAPITAL LETTER R WITH ACUTE",
                                                     "Φ  U+03A6 GREEK CAPITAL LETTER PHI",
                                                     "Ť  U+0164 LATIN CAPITAL LETTER T WITH CARON",
                                                     "Φ  U+03A6 GREEK CAPITAL LETTER PHI"};
        QTest::newRow("0xFD") << 0xFD
                              << QStringList{same,
                                             same,
                                             "ř  U+0159 LATIN SMALL LETTER R WITH CARON",
                                             "²  U+00B2 SUPERSCRIPT TWO",
                                             "ż  U+017C LATIN SMALL LETTER Z WITH DOT ABOVE",
                                             "²  U+00B2 SUPERSCRIPT TWO"};
        QTest::newRow("LF, a control in all") << 0x0A << QStringList(6, same);
    }

    // The labels are compared before the readings, so that a changed order of the pages is
    // reported as such.
    void byteInEveryCodePage()
    {
        QFETCH(int, code);
        QFETCH(QStringList, readings);
        const CodeInspection inspection = InspectCode(code);
        QStringList labels, got;
        for (const CodePageReading &reading : inspection.codePages) {
            labels << Q(reading.label);
            got << Q(reading.reading);
        }
        // The parentheses are needed: the preprocessor does not treat braces as grouping and would
        // take the commas in the list for further arguments of QCOMPARE.
        QCOMPARE(labels, (QStringList{"Windows-1250", "ISO 8859-2", "CP852", "Kamenický", "Mac CE",
                                      "CP437"}));
        QCOMPARE(got, readings);
    }

    // Any character: its byte in each code page that has it.
    void characterInEveryCodePage_data()
    {
        // Unsigned and wider than 16 bits, because a row below goes beyond U+FFFF.
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<QString>("encoded");
        QTest::addColumn<QStringList>("readings");
        // Expected for a page that has the character at no byte.
        const QString none = "není";
        // The bits of U+0159 are 101 011001, so UTF-8 gives C5 99, and 345 is the same number in
        // decimal. No named reference is expected for this letter, unlike for š.
        QTest::newRow("ř") << 0x159u << "U+0159 LATIN SMALL LETTER R WITH CARON"
                           << "UTF-8 C5 99 · HTML &#345;"
                           << QStringList{"F8 (248)", "F8 (248)", "FD (253)",
                                          "A9 (169)", "DE (222)", none};
        QTest::newRow("Ř") << 0x158u << "U+0158 LATIN CAPITAL LETTER R WITH CARON"
                           << "UTF-8 C5 98 · HTML &#344;"
                           << QStringList{"D8 (216)", "D8 (216)", "FC (252)",
                                          "9E (158)", "DB (219)", none};
        QTest::newRow("š") << 0x161u << "U+0161 LATIN SMALL LETTER S WITH CARON"
                           << "UTF-8 C5 A1 · HTML &scaron; &#353;"
                           << QStringList{"9A (154)", "B9 (185)", "E7 (231)",
                                          "A8 (168)", "E4 (228)", none};
        // Among these pages only Windows-1250 has the euro sign.
        QTest::newRow("€") << 0x20ACu << "U+20AC EURO SIGN"
                           << "UTF-8 E2 82 AC · HTML &euro; &#8364;"
                           << QStringList{"80 (128)", none, none, none, none, none};
        // The one row where all six pages have the character, at four different bytes.
        QTest::newRow("ü") << 0xFCu << "U+00FC LATIN SMALL LETTER U WITH DIAERESIS"
                           << "UTF-8 C3 BC · HTML &uuml; &#252;"
                           << QStringList{"FC (252)", "FC (252)", "81 (129)",
                                          "81 (129)", "9F (159)", "81 (129)"};
        QTest::newRow("☃, in none") << 0x2603u << "U+2603 SNOWMAN"
                                    << "UTF-8 E2 98 83 · HTML &#9731;" << QStringList(6, none);
        // Takes four bytes in UTF-8 and two units in UTF-16, so no page can have it, but it must
        // still be named and given its encodings.
        QTest::newRow("beyond the BMP")
            << 0x1F600u << "U+1F600 GRINNING FACE"
            << "UTF-8 F0 9F 98 80 · HTML &#128512;" << QStringList(6, none);
    }

    // Goes the other way from byteInEveryCodePage: the character is known and each reading is its
    // byte, first in hexadecimal and then in decimal.
    void characterInEveryCodePage()
    {
        QFETCH(uint, codePoint);
        const CodeInspection inspection = InspectCharacter(codePoint);
        QTEST(Q(inspection.unicode), "unicode");
        QTEST(Q(inspection.encoded), "encoded");
        QStringList got;
        for (const CodePageReading &reading : inspection.codePages)
            got << Q(reading.reading);
        QTEST(got, "readings");
    }

    // The forms go from U+ notation through hexadecimal and the HTML reference to the plain
    // number. For 0 and 150 the reference is left out, in line with inspectCode, because a browser
    // would read another character from it.
    void codeForms()
    {
        QStringList forms;
        for (const UnicodeString &form : CodeForms(232))
            forms << Q(form);
        QCOMPARE(forms, (QStringList{"U+00E8", "0xE8", "&#232;", "232"}));
        // The list is used again, so it has to be emptied or the next comparison would see the
        // earlier forms as well.
        forms.clear();
        for (const UnicodeString &form : CodeForms(0))
            forms << Q(form);
        QCOMPARE(forms, (QStringList{"U+0000", "0x00", "0"}));
        forms.clear();
        for (const UnicodeString &form : CodeForms(150))
            forms << Q(form);
        QCOMPARE(forms, (QStringList{"U+0096", "0x96", "150"}));
    }

    // The tip as screen readers get it: the character and its meaning, its name, its figures,
    // then the lines and the code pages as the tooltip shows them.
    void spokenTip_data()
    {
        QTest::addColumn<int>("code"); // a code of the table, or -1 for ř
        QTest::addColumn<QString>("spoken");
        // This row alone has the sentence about the character the table shows in its place,
        // between the encodings and the code pages. The parts are joined by a full stop and a
        // space, with no full stop after the last.
        QTest::newRow("NUL: its name, no HTML reference, why the table shows ENQ")
            << 0
            << QString::fromUtf8(
                   "NUL, nulový znak, konec řetězce. U+0000 NULL. "
                   "dec 0 · hex 00 · oct 0 · bin 0000 0000. "
                   "UTF-8 00 · HTML žádný odkaz (&#0; čte prohlížeč jako U+FFFD). "
                   "Tabulka místo něj ukazuje znak 5 (ENQ). Tentýž bajt v kódových stránkách. "
                   "Windows-1250: tentýž znak. ISO 8859-2: tentýž znak. CP852: tentýž znak. "
                   "Kamenický: tentýž znak. Mac CE: tentýž znak. CP437: tentýž znak");
        QTest::newRow("CR: HTML has a reference")
            << 13
            << QString::fromUtf8(
                   "CR, návrat vozíku. U+000D CARRIAGE RETURN. "
                   "dec 13 · hex 0D · oct 15 · bin 0000 1101. UTF-8 0D · HTML &#13;. "
                   "Tentýž bajt v kódových stránkách. Windows-1250: tentýž znak. "
                   "ISO 8859-2: tentýž znak. CP852: tentýž znak. Kamenický: tentýž znak. "
                   "Mac CE: tentýž znak. CP437: tentýž znak");
        // Pages that have the same character are still read out one by one here, while
        // charactersOfByte gathers them under one entry.
        QTest::newRow("154: no HTML reference, š in Windows-1250")
            << 154
            << QString::fromUtf8("SCI, řídicí znak C1. U+009A SINGLE CHARACTER INTRODUCER. "
                                 "dec 154 · hex 9A · oct 232 · bin 1001 1010. "
                                 "UTF-8 C2 9A · HTML žádný odkaz (&#154; čte prohlížeč jako š). "
                                 "Tentýž bajt v kódových stránkách. "
                                 "Windows-1250: š  U+0161 LATIN SMALL LETTER S WITH CARON. "
                                 "ISO 8859-2: tentýž znak. "
                                 "CP852: Ü  U+00DC LATIN CAPITAL LETTER U WITH DIAERESIS. "
                                 "Kamenický: Ü  U+00DC LATIN CAPITAL LETTER U WITH DIAERESIS. "
                                 "Mac CE: ö  U+00F6 LATIN SMALL LETTER O WITH DIAERESIS. "
                                 "CP437: Ü  U+00DC LATIN CAPITAL LETTER U WITH DIAERESIS");
        QTest::newRow("150: the browser reads an en dash")
            << 150
            << QString::fromUtf8(
                   "SPA, řídicí znak C1. U+0096 START OF GUARDED AREA. "
                   "dec 150 · hex 96 · oct 226 · bin 1001 0110. "
                   "UTF-8 C2 96 · HTML žádný odkaz (&#150; čte prohlížeč jako –). "
                   "Tentýž bajt v kódových stránkách. Windows-1250: –  U+2013 EN DASH. "
                   "ISO 8859-2: tentýž znak. CP852: ľ  U+013E LATIN SMALL LETTER L WITH CARON. "
                   "Kamenický: ů  U+016F LATIN SMALL LETTER U WITH RING ABOVE. "
                   "Mac CE: Ė  U+0116 LATIN CAPITAL LETTER E WITH DOT ABOVE. "
                   "CP437: û  U+00FB LATIN SMALL LETTER U WITH CIRCUMFLEX");
        QTest::newRow("232") << 232
                             << QString::fromUtf8(
                                    "è, malé e s obrácenou čárkou. "
                                    "U+00E8 LATIN SMALL LETTER E WITH GRAVE. "
                                    "dec 232 · hex E8 · oct 350 · bin 1110 1000. UTF-8 C3 A8 · "
                                    "HTML &egrave; &#232;. "
                                    "Tentýž bajt v kódových stránkách. "
                                    "Windows-1250: č  U+010D LATIN SMALL LETTER C WITH CARON. "
                                    "ISO 8859-2: č  U+010D LATIN SMALL LETTER C WITH CARON. "
                                    "CP852: Ŕ  U+0154 LATIN CAPITAL LETTER R WITH ACUTE. "
                                    "Kamenický: Φ  U+03A6 GREEK CAPITAL LETTER PHI. "
                                    "Mac CE: Ť  U+0164 LATIN CAPITAL LETTER T WITH CARON. "
                                    "CP437: Φ  U+03A6 GREEK CAPITAL LETTER PHI");
        // ř is U+0159, past the last code of the table, hence the -1. The sentence before the
        // pages differs as well: it announces the byte of the character, not the reading of a
        // byte. Binary is grouped from the right, so the ninth bit stands alone.
        QTest::newRow("ř: the byte of each code page")
            << -1
            << QString::fromUtf8(
                   "ř, malé r s háčkem. U+0159 LATIN SMALL LETTER R WITH CARON. "
                   "dec 345 · hex 159 · oct 531 · bin 1 0101 1001. UTF-8 C5 99 · HTML &#345;. "
                   "Bajt znaku v kódových stránkách. Windows-1250: F8 (248). ISO 8859-2: F8 (248). "
                   "CP852: FD (253). Kamenický: A9 (169). Mac CE: DE (222). CP437: není");
    }

    void spokenTip()
    {
        QFETCH(int, code);
        // A negative code picks ř by its code point; the others go the way of the table. Both
        // inspections then pass through the same TipOf.
        const CodeInspection inspection = code < 0 ? InspectCharacter(U'ř') : InspectCode(code);
        const CodeTip tip = TipOf(inspection);
        QTEST(Q(SpokenTip(tip)), "spoken");
        // The tooltip shows the same parts: the figures on top, a field for each code page.
        QCOMPARE(Q(tip.heading), Q(inspection.figures));
        QCOMPARE(tip.fields.size(), inspection.codePages.size());
        // Each field is a pair whose first part is the page's label, so this checks that the order
        // of the pages survives in the tip.
        QCOMPARE(Q(tip.fields.front().first), QStringLiteral("Windows-1250"));
    }

    // The characters a byte is in the code pages: printable ones only, each once with every
    // page that has it, not the table's own.
    void charactersOfByte_data()
    {
        QTest::addColumn<int>("code");
        // Written by the test as the pages, a space and the character, with "|" between the
        // entries.
        QTest::addColumn<QString>("characters");
        // Each page has A at 65, which is the table's own character, so nothing is left to list.
        QTest::newRow("A: the same everywhere") << 65 << "";
        // ISO 8859-2 is absent because it reads 154 as the control U+009A, just as the table does.
        // CP852, Kamenický and CP437 share Ü and make one entry, placed where the first of them
        // comes.
        QTest::newRow("154") << 154
                             << QString::fromUtf8(
                                    "Windows-1250 š|CP852, Kamenický, CP437 Ü|Mac CE ö");
        QTest::newRow("232")
            << 232
            << QString::fromUtf8("Windows-1250, ISO 8859-2 č|CP852 Ŕ|Kamenický, CP437 Φ|Mac CE Ť");
    }

    void charactersOfByte()
    {
        QFETCH(int, code);
        QStringList found;
        for (const ByteCharacter &c : CharactersOfByte(code))
            found << Q(c.label) + " " + QChar(c.character);
        QTEST(found.join('|'), "characters");
    }

    void characterAt_data()
    {
        // Offsets, starts and lengths count UTF-16 units, not characters.
        QTest::addColumn<int>("offset");
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        // "ř😀x": ř at 0, the pair at 1 and 2, x at 3
        QTest::newRow("a unit of its own") << 0 << 0x159u << 0 << 1;
        QTest::newRow("a pair's first unit") << 1 << 0x1F600u << 1 << 2;
        // An offset inside a pair must step back to its first unit; otherwise half of the
        // character would be inspected.
        QTest::newRow("a pair's second unit") << 2 << 0x1F600u << 1 << 2;
        QTest::newRow("after the pair") << 3 << uint('x') << 3 << 1;
        // The string has 4 units, so offset 4 is just past it. Length 0 tells that there is no
        // character; the zero code point alone could be a real NUL.
        QTest::newRow("past the end") << 4 << 0u << 0 << 0;
    }

    void characterAt()
    {
        QFETCH(int, offset);
        const LineCharacter character = CharacterAt(U(QString::fromUtf8("ř😀x")), size_t(offset));
        QTEST(uint(character.codePoint), "codePoint");
        QTEST(int(character.start), "start");
        QTEST(int(character.length), "length");
    }

    void tableCodeAt_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("code");
        // Where the whole cell starts, whichever of its units the offset points at. A miss is code
        // -1 with start 0.
        QTest::addColumn<int>("start");
        // A cell is the code, a TAB, the character and a TAB, and the codes in a row are 32 apart.
        // The first cell takes 4 units, the two with two-digit codes 5 each and the next four 6
        // each, so the one for 232 starts at 4 + 10 + 24 = 38.
        const QString row8 = Q(BuildTableRow(8)); // "8\t\b\t40\t(\t72..."
        QTest::newRow("first digit") << row8 << 8 << 0 << 8 << 0;
        QTest::newRow("its character") << row8 << 8 << 2 << 8 << 0;
        QTest::newRow("next cell's code") << row8 << 8 << 4 << 40 << 4;
        // The closing TAB still belongs to its cell, so the last unit of the line gives 232 and
        // the offset after it gives nothing.
        QTest::newRow("last cell's TAB") << row8 << 8 << int(row8.size()) - 1 << 232 << 38;
        QTest::newRow("past the end") << row8 << 8 << int(row8.size()) << -1 << 0;
        // The line must be the text of the very row asked about. Row 8's text is no cell of row 9,
        // and one character added at its end makes even the first cell unknown.
        QTest::newRow("another row's place") << row8 << 9 << 0 << -1 << 0;
        QTest::newRow("edited") << row8 + "x" << 8 << 0 << -1 << 0;
        QTest::newRow("fragments") << "int main()" << 0 << 0 << -1 << 0;
        // Page 2 is CP852. The place of 159 is searched for and not written as a number, so the
        // row holds even if a cell before it changes its width.
        const QString cp852 = Q(BuildCodePageRow(31, 2)); // "31\t\x1f\t63\t?\t...159\tč\t..."
        QTest::newRow("CP852's table")
            << cp852 << 31 << cp852.indexOf("159") << 159 << int(cp852.indexOf("159"));
    }

    void tableCodeAt()
    {
        QFETCH(QString, line);
        QFETCH(int, row);
        QFETCH(int, offset);
        const TableCell cell = TableCellAt(U(line), row, size_t(offset));
        QTEST(cell.code, "code");
        // The row with a code page's table must report page 2 and all others -1, also where no
        // cell is found. The QByteArray makes this a comparison of text; two bare char pointers
        // would be compared by address.
        QCOMPARE(cell.page, QTest::currentDataTag() == QByteArray("CP852's table") ? 2 : -1);
        QTEST(int(cell.start), "start");
        // The end is one past that TAB: the first cell of row 8 runs from 0 to 4 and its unit 3 is
        // the TAB. A miss has no cell to look into.
        if (cell.code >= 0) // a cell ends with the TAB after its character
            QCOMPARE(line.mid(int(cell.end) - 1, 1), QStringLiteral("\t"));
    }

    // A cell of a code page's table tells that page's character first, with the byte's figures.
    void inspectCodeInAPage()
    {
        // The same byte without a page would be the control U+009F; with page 2 the glyph, the
        // meaning and the name are those of č, while the figures stay those of byte 159.
        const CodeInspection inspection = InspectCode(159, 2);
        QCOMPARE(Q(inspection.glyph), QString::fromUtf8("č"));
        QCOMPARE(Q(inspection.meaning), QString::fromUtf8("malé c s háčkem"));
        QCOMPARE(Q(inspection.unicode),
                 QString::fromUtf8("U+010D LATIN SMALL LETTER C WITH CARON"));
        QCOMPARE(Q(inspection.figures),
                 QString::fromUtf8("dec 159 · hex 9F · oct 237 · bin 1001 1111"));
        // The readings are now compared with the character of the chosen page, so CP852 itself
        // must read as the same character.
        QCOMPARE(Q(inspection.codePages[2].reading), QString::fromUtf8("tentýž znak"));
    }

    void zoom_data()
    {
        QTest::addColumn<int>("points");
        // Positive steps enlarge and negative ones shrink; they count sizes in a list, not points.
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("zoomed");
        QTest::newRow("none") << 8 << 0 << 8;
        QTest::newRow("up") << 8 << 1 << 9;
        // The steps go 10, 11, 12, 14: 13 is not among the sizes, so three steps add four points.
        QTest::newRow("up three") << 10 << 3 << 14;
        QTest::newRow("down") << 10 << -1 << 9;
        // From a size outside the list one step goes to the nearest listed size in its direction,
        // 12 or 14, and does not skip past it.
        QTest::newRow("down from between sizes") << 13 << -1 << 12;
        QTest::newRow("up from between sizes") << 13 << 1 << 14;
        // Steps that would run off the list stop at its ends, 6 and 72.
        QTest::newRow("floor") << 8 << -10 << 6;
        QTest::newRow("ceiling") << 8 << 100 << 72;
    }

    void zoom()
    {
        QFETCH(int, points);
        QFETCH(int, steps);
        QTEST(ZoomedPoints(points, steps), "zoomed");
    }
};

// The main made here creates no application object. QProcess works without one as it is used
// above, because its waitFor calls block by themselves instead of relying on an event loop. The
// moc file comes last since its code needs the complete class.
QTEST_APPLESS_MAIN(TestCodeInspector)
#include "tst_codeinspector.moc"
