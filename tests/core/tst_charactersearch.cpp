// Finding characters as a Czech user asks for them: by Czech or English name, by code, by the
// character itself; ranked.
#include "CharacterSearch.h"
#include "TestText.h"

#include <QtTest>

// Sends queries to FindCharacters and checks which characters come back and in what order. Found
// joins each result into one string, so a test can check rank by the string's start and presence
// by searching it. Qt Test pairs a slot with the one of the same name ending in _data and runs it
// once for each row there. The tables cover names, codes, entities and single characters, then
// queries that must find nothing. The last two tests leave the search aside and compare the full
// text FoundLine makes for one character.
class TestCharacterSearch : public QObject
{
    Q_OBJECT

    static QString Found(const QString &query)
    {
        // Stays empty when the search finds nothing, which is what nothingFound compares with.
        QString found;
        // The order of the results is kept, since find() reads the first character as the best
        // match. Going through UCS-4 lets a code point above U+FFFF become a surrogate pair
        // instead of being cut to 16 bits.
        for (const char32_t codePoint : FindCharacters(U(query)))
            found += QString::fromUcs4(&codePoint, 1);
        return found;
    }

private slots:
    void find_data()
    {
        QTest::addColumn<QString>("query");
        // What the result must start with, so this column tests the ranking.
        QTest::addColumn<QString>("first");
        // Characters that must be somewhere in the result, in any order. The list need not be
        // complete: more characters found do not fail a row.
        QTest::addColumn<QString>("among");
        QTest::newRow("háček") << "háček"
                               << "ˇ"
                               << "čřšžěňťďČŘŠŽĚŇŤĎ";
        // The same leader as for "háček": a query typed without its diacritics must not rank
        // differently at the top.
        QTest::newRow("without marks") << "hacek"
                                       << "ˇ"
                                       << "čřšž";
        QTest::newRow("s s háčkem") << "s s háčkem"
                                    << "Š"
                                    << "Šš";
        QTest::newRow("a mark declined") << "u s kroužkem"
                                         << "Ů"
                                         << "Ůů";
        QTest::newRow("pomlčka") << "pomlčka"
                                 << "–"
                                 << "–—";
        QTest::newRow("paragraf") << "paragraf"
                                  << "§"
                                  << "§";
        QTest::newRow("nedělitelná mezera") << "nedělitelná mezera"
                                            << "\u00A0"
                                            << "\u00A0";
        QTest::newRow("caron") << "caron"
                               << "ˇ"
                               << "čšžČŠŽ";
        QTest::newRow("en dash") << "en dash"
                                 << "–"
                                 << "–";
        QTest::newRow("no-break") << "no-break"
                                  << "\u00A0"
                                  << "\u00A0";
        // A code is the table's own character first (the table is ISO 8859-1), then each code
        // page's.
        QTest::newRow("0x9A") << "0x9A"
                              << "\u009A"
                              << "šÜö";
        QTest::newRow("9A") << "9A"
                            << "\u009A"
                            << "šÜö";
        // Digits alone are read as decimal: 154 is 9 * 16 + 10, or 0x9A, so U+009A leads here as
        // well. Read as hexadecimal, it would lead with U+0154, which is Ŕ.
        QTest::newRow("154") << "154"
                             << "\u009A"
                             << "šÜö";
        QTest::newRow("E8, a byte") << "E8"
                                    << "è"
                                    << "čŔΦŤè";
        QTest::newRow("U+0161") << "U+0161"
                                << "š"
                                << "š";
        QTest::newRow("&scaron;") << "&scaron;"
                                  << "š"
                                  << "š";
        // The decimal form of the same code: 353 is 1 * 256 + 6 * 16 + 1, or 0x161.
        QTest::newRow("&#353;") << "&#353;"
                                << "š"
                                << "š";
        QTest::newRow("&#x161;") << "&#x161;"
                                 << "š"
                                 << "š";
        QTest::newRow("the character") << "š"
                                       << "š"
                                       << "š";
        // A letter in the query is that letter, whatever case word comes with it.
        QTest::newRow("malé š") << "malé š"
                                << "š"
                                << "š";
        // The query holds the small letter, yet the capital must lead: the case word decides.
        QTest::newRow("velké ř") << "velké ř"
                                 << "Ř"
                                 << "Ř";
        // The names Czech users and typographers say, and CLDR's keywords, in any case form.
        QTest::newRow("podtržítko") << "podtržítko"
                                    << "_"
                                    << "_";
        QTest::newRow("without marks, a name people say") << "podtrzitko"
                                                          << "_"
                                                          << "_";
        QTest::newRow("tvrdá mezera") << "tvrdá mezera"
                                      << "\u00A0"
                                      << "\u00A0";
        QTest::newRow("krát") << "krát"
                              << "×"
                              << "×";
        QTest::newRow("dlouhé í") << "dlouhé í"
                                  << "í"
                                  << "í";
        QTest::newRow("křížek") << "křížek"
                                << "#"
                                << "#†";
        QTest::newRow("trojtečka") << "trojtečka"
                                   << "…"
                                   << "…";
        QTest::newRow("paragrafem") << "paragrafem"
                                    << "§"
                                    << "§";
        QTest::newRow("stupně") << "stupně"
                                << "°"
                                << "°";
        QTest::newRow("uvozovkami") << "uvozovkami"
                                    << "\""
                                    << "\"«»„“";
        // Two letters typed together are looked up as a word and lead to the ligature, whereas a
        // lone letter, as in otherScriptsByNameOnly, gives just its own two cases.
        QTest::newRow("a word of two letters") << "ij"
                                               << "Ĳ"
                                               << "Ĳĳ";
        // Must give what "paragraf" gives: spaces at either end do not count.
        QTest::newRow("spaces around") << "  paragraf "
                                       << "§"
                                       << "§";
    }

    void find()
    {
        QFETCH(QString, query);
        QFETCH(QString, first);
        QFETCH(QString, among);
        const QString found = Found(query);
        // An empty prefix matches any string, so a row with an empty "first" would test no
        // ranking; queries without a result belong in nothingFound_data.
        QVERIFY2(found.startsWith(first), qPrintable(found));
        // Goes by UTF-16 unit, which suits the characters listed in the table, as each of them is
        // a single unit.
        for (const QChar c : among)
            QVERIFY2(found.contains(c), qPrintable(QString(c) + " not in " + found));
    }

    void nothingFound_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("no such name") << "xyzzy";
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "   ";
        // One past U+10FFFF, the last code point there is.
        QTest::newRow("a code beyond Unicode") << "U+110000";
        QTest::newRow("no such entity") << "&nosuch;";
        // A NUL ends no name: nothing reads past the query.
        QTest::newRow("a NUL") << QString::fromUtf16(u"SNOW\u0000MAN", 8);
        // Past the longest name, a pasted text asks for nothing more.
        QTest::newRow("a long paste") << QString(100, QChar(u'x')) + "snowman";
    }

    // A letter past ASCII is no letter of another script's name, nor a lone letter of any.
    void otherScriptsByNameOnly_data()
    {
        QTest::addColumn<QString>("query");
        // The whole result in its order, unlike the "among" column of find_data: one character too
        // many fails the row.
        QTest::addColumn<QString>("found");
        QTest::newRow("č") << "č" << QString::fromUtf8("čČ");
        // The case that was typed comes first, then the other one.
        QTest::newRow("a letter alone") << "q" << QString::fromUtf8("qQ");
    }

    void otherScriptsByNameOnly()
    {
        QFETCH(QString, query);
        QFETCH(QString, found);
        QCOMPARE(Found(query), found);
    }

    void nothingFound()
    {
        QFETCH(QString, query);
        // An empty QString and a null one compare equal, so it does not matter which of them Found
        // returns.
        QCOMPARE(Found(query), QString());
    }

    // "s s háčkem" finds the s alone: each word of the query takes a word of its own.
    void eachWordTakesItsOwn() { QCOMPARE(Found("s s háčkem"), QString("Šš")); }

    // A character beyond the code pages is named by its Unicode name, and by no byte.
    void lineOfAnyCharacter()
    {
        QCOMPARE(Q(FoundLine(U'☃')),
                 QString::fromUtf8("☃ · U+2603 SNOWMAN · Windows-1250 není, ISO 8859-2 není, "
                                   "CP852 není, Kamenický není, Mac CE není, CP437 není"));
    }

    void line()
    {
        // Each code page gives its byte in hexadecimal and then in decimal, as 9A (154); one that
        // lacks the character says "není", as CP437 does here. The comparison is exact, so a
        // change to the separators, the wording or the order of the code pages has to be made here
        // too.
        QCOMPARE(Q(FoundLine(U'š')),
                 QString::fromUtf8("š · malé s s háčkem · U+0161 LATIN SMALL LETTER S WITH CARON "
                                   "· Windows-1250 9A (154), ISO 8859-2 B9 (185), CP852 E7 (231), "
                                   "Kamenický A8 (168), Mac CE E4 (228), CP437 není"));
    }
};

// Runs the tests without creating an application object, so nothing here may depend on an event
// loop or on widgets.
QTEST_APPLESS_MAIN(TestCharacterSearch)
#include "tst_charactersearch.moc"
