/*
 * Checks how a memo's text is split into what is drawn and what is hidden, how it crosses the
 * clipboard, and how its size is judged against the memo's limits. Texts go through
 * ForEachMemoRun, whose two callbacks rebuild the display, and through MeasureMemoText or
 * MeasurePaneText, whose MemoCost FitsMemo accepts or turns down. The two measures part over a
 * lone CR or LF: a line break to the first, a hidden unit to the second. The tests share no state,
 * so they may run in any order.
 */
#include "MemoText.h"

#include "TableRow.h"
#include "TestText.h"

#include <QtTest>

// Qt Test pairs a slot with the one of the same name ending in _data, and runs it once for each
// row added there. QFETCH and QTEST find a column by its name, so a column renamed in addColumn
// must be renamed in the test too.
class TestMemoText : public QObject
{
    Q_OBJECT

private slots:
    // What the display holds: the text as shown (a line break as LF, each hidden unit as ▯), the
    // hidden units in order, and how many runs of them there are.
    void display_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<int>("runs");
        QTest::newRow("CR LF breaks") << "a\r\nb\r\n"
                                      << "a\nb\n"
                                      << "" << 0;
        QTest::newRow("lone LF is hidden")
            << "10\t\n\t" << QString::fromUtf16(u"10\t\u25AF\t") << "\n"
            << 1;
        QTest::newRow("lone CR is hidden")
            << "13\t\r\t" << QString::fromUtf16(u"13\t\u25AF\t") << "\r" << 1;
        // The two hidden units differ, so they are two runs although they stand side by side.
        QTest::newRow("LF CR") << "a\n\rb" << QString::fromUtf16(u"a\u25AF\u25AFb") << "\n\r" << 2;
        // Only the first CR is hidden. The second belongs to the CR LF, so a run of equal CRs must
        // end one unit short of the LF.
        QTest::newRow("CR CR LF: the run stops at the break")
            << "a\r\r\n"
            << QString::fromUtf16(u"a\u25AF\n") << "\r" << 1;
        QTest::newRow("equal neighbours are one run")
            << QString::fromUtf16(u"\u0001\u0001\u0001x\u0001")
            << QString::fromUtf16(u"\u25AF\u25AF\u25AFx\u25AF")
            << QString::fromUtf16(u"\u0001\u0001\u0001\u0001") << 2;
        QTest::newRow("C0, DEL, C1") << QString::fromUtf16(u"\u0001\u0005\u007F\u0081\u009F")
                                     << QString::fromUtf16(u"\u25AF\u25AF\u25AF\u25AF\u25AF")
                                     << QString::fromUtf16(u"\u0001\u0005\u007F\u0081\u009F") << 5;
        QTest::newRow("separators stay on their line")
            << QString::fromUtf16(u"a\u2028b\u2029") << QString::fromUtf16(u"a\u25AFb\u25AF")
            << QString::fromUtf16(u"\u2028\u2029") << 2;
        QTest::newRow("printable as is, the symbol too")
            << QString::fromUtf16(u"\u00A0\u00E9 \u0159\t\u25AF")
            << QString::fromUtf16(u"\u00A0\u00E9 \u0159\t\u25AF") << "" << 0;
        // The first 9 units of the row are "10", tab, LF, tab, "42", tab and "*". The LF is the
        // character of code 10, not a break.
        QTest::newRow("the table's row 10")
            << Q(BuildTableRow(10)).left(9) << QString::fromUtf16(u"10\t\u25AF\t42\t*") << "\n"
            << 1;
        QTest::newRow("Qt's frame separators stay on their line")
            << QString::fromUtf16(u"a\uFDD0b\uFDD1") << QString::fromUtf16(u"a\u25AFb\u25AF")
            << QString::fromUtf16(u"\uFDD0\uFDD1") << 2;
        // A cluster holds a character and 30 more; the symbol begins the next.
        const QString acute(QChar(0x0301));
        QTest::newRow("30 accents on a letter")
            << "a" + acute.repeated(30) << "a" + acute.repeated(30) << "" << 0;
        // The letter and 30 accents fill a cluster of 31. The 31st accent is hidden, and its
        // symbol begins a cluster that takes the other 30: 30 + 1 + 30 = 61.
        QTest::newRow("61 accents on a letter")
            << "a" + acute.repeated(61)
            << "a" + acute.repeated(30) + QChar(MemoHiddenSymbol) + acute.repeated(30) << acute
            << 1;
        // The 62nd accent finds the symbol's cluster full as well, so it is a second symbol and a
        // run of its own. The accent after the break is shown as it is, since the count starts
        // again on a new line.
        QTest::newRow("62 accents on a letter, and a line after")
            << "a" + acute.repeated(62) + "\r\n" + acute
            << "a" + acute.repeated(30) + QChar(MemoHiddenSymbol) + acute.repeated(30)
                   + QChar(MemoHiddenSymbol) + "\n" + acute
            << acute + acute << 2;
        const QString zwnj(QChar(0x200C));
        // The limit counts characters of either kind: the letter and 15 pairs make 31, so the 16th
        // accent is hidden and the last non-joiner joins the symbol.
        QTest::newRow("accents and non-joiners")
            << "a" + (acute + zwnj).repeated(16)
            << "a" + (acute + zwnj).repeated(15) + QChar(MemoHiddenSymbol) + zwnj << acute << 1;
        const QString leading = QString::fromUtf16(u"\u1100");
        QTest::newRow("32 leading Hangul consonants")
            << leading.repeated(32) << leading.repeated(31) + QChar(MemoHiddenSymbol) << leading
            << 1;
        const QString tag = QString::fromUtf16(u"\U000E0061");
        // The flag and 30 tags are 31 characters, though 62 code units: the limit counts code
        // points. The 31st tag is hidden as its two surrogates, which differ and so make two runs.
        QTest::newRow("a flag and 31 tags: the pair as two symbols")
            << QString::fromUtf16(u"\U0001F3F4") + tag.repeated(31)
            << QString::fromUtf16(u"\U0001F3F4") + tag.repeated(30) + QChar(MemoHiddenSymbol)
                   + QChar(MemoHiddenSymbol)
            << tag << 2;
        const QString flag = QString::fromUtf16(u"\U0001F1E8\U0001F1FF");
        // Two regional indicators make one cluster and the third begins another, so 80 of them in
        // a row never come near the limit of 31.
        QTest::newRow("flags pair up, however many")
            << flag.repeated(40) << flag.repeated(40) << "" << 0;
        QTest::newRow("Czech as it is") << QString::fromUtf8("Příliš žluťoučký kůň")
                                        << QString::fromUtf8("Příliš žluťoučký kůň") << "" << 0;
    }

    void display()
    {
        QFETCH(QString, text);
        const UnicodeString units = U(text);
        QString display, hidden;
        int runs = 0;
        size_t next = 0; // the runs cover the text in order, without a gap
        ForEachMemoRun(
            units,
            [&](size_t from, size_t to) {
                // A range must begin where the last run ended. A gap or an overlap shows here,
                // before the units are added to the display.
                QCOMPARE(from, next);
                next = to;
                for (size_t i = from; i < to; ++i) {
                    // The CR of a CR LF comes inside a shown range and is dropped, which leaves
                    // the LF as the break. A lone CR does not come this way but to the other
                    // callback.
                    if (units[i] != u'\r')
                        display += QChar(units[i]);
                }
            },
            [&](char16_t unit, size_t count) {
                // A hidden run comes with its unit and length but no position, so its place is
                // known only by adding up the lengths.
                next += count;
                display += QString(qsizetype(count), QChar(MemoHiddenSymbol));
                hidden += QString(qsizetype(count), QChar(unit));
                ++runs;
            });
        // Text left out after the last run would pass the check in the callback, so the end is
        // compared too.
        QCOMPARE(next, units.size());
        QTEST(display, "display");
        QTEST(hidden, "hidden");
        QTEST(runs, "runs");
        // Measured as a file's text, where each lone CR or LF is a line break of its own.
        if (MemoPastedText(units) == units)
            QCOMPARE(MeasureMemoText(units).hiddenRuns, size_t(runs));
    }

    // The clusters the pane counts are Unicode's: every case of Unicode's own test of grapheme
    // cluster boundaries, where the Unicode Character Database is installed.
    void graphemeBoundaries()
    {
        QFile cases(QStringLiteral("/usr/share/unicode/auxiliary/GraphemeBreakTest.txt"));
        if (!cases.open(QIODevice::ReadOnly))
            QSKIP("no GraphemeBreakTest.txt (Debian's unicode-data)");
        int checked = 0;
        while (!cases.atEnd()) {
            // The part before the first # is the case and the rest a remark. Lines that hold only
            // a remark come out empty and are passed over.
            const QString line = QString::fromUtf8(cases.readLine()).section(u'#', 0, 0).trimmed();
            if (line.isEmpty())
                continue;
            // "÷ 0020 × 0308 ÷": a boundary before each code point marked ÷.
            const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
            // A new walk for each case, since whether a code point joins depends on those taken
            // before it.
            GraphemeWalk walk;
            QString expected, found;
            // Marks stand at even places and code points at odd ones. "÷ 0020 × 0308 ÷" gives "|."
            // for a boundary before 0020 and none before 0308. The closing ÷ has no code point
            // after it and is not compared.
            for (int i = 1; i < parts.size(); i += 2) {
                const char32_t codePoint = parts[i].toUInt(nullptr, 16);
                expected += parts[i - 1] == QStringLiteral("\u00F7") ? u'|' : u'.';
                // Take tells whether the code point joins the cluster so far, the opposite of a
                // boundary, hence the order of the two signs.
                found += walk.Take(GraphemeClassOf(codePoint)) ? u'.' : u'|';
            }
            QVERIFY2(found == expected, qPrintable(line + QStringLiteral(": ") + found));
            ++checked;
        }
        // Without a lower bound, an empty file or one with only remarks would pass with nothing
        // compared.
        QVERIFY(checked > 500);
    }

    void clipboardAndPaste_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("pasted"); // the clipboard's text pasted back
        QTest::newRow("breaks become LF and back") << "a\r\nb\r\n"
                                                   << "a\nb\n"
                                                   << "a\r\nb\r\n";
        QTest::newRow("controls as themselves") << QString::fromUtf16(u"5\t\u0005\t128\t\u0080\t")
                                                << QString::fromUtf16(u"5\t\u0005\t128\t\u0080\t")
                                                << QString::fromUtf16(u"5\t\u0005\t128\t\u0080\t");
        // The way there and back is not the identity for a lone CR or LF: the clipboard text
        // cannot tell it from a line break, so pasting makes it CR LF.
        QTest::newRow("a lone LF is copied raw, pasted as a break") << "10\t\n\t"
                                                                    << "10\t\n\t"
                                                                    << "10\t\r\n\t";
        QTest::newRow("a lone CR too") << "a\rb"
                                       << "a\rb"
                                       << "a\r\nb";
    }

    void clipboardAndPaste()
    {
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        // The paste starts from the expected clipboard text, not from the result above, so each
        // conversion is judged by itself.
        QCOMPARE(Q(MemoClipboardText(U(text))), clipboard);
        QTEST(Q(MemoPastedText(U(clipboard))), "pasted");
    }

    // The pane's own clipboard type is little endian on any machine: the bytes are spelled out.
    void exactCopyIsLittleEndian()
    {
        // U+1F600 is the pair D83D DE00, so the four units make 8 bytes, low byte first. The CR
        // stays alone, unlike in a paste as text.
        const UnicodeString text(u"\u0159\r\U0001F600");
        const std::string bytes = MemoTextToUtf16LE(text);
        QCOMPARE(QByteArray::fromStdString(bytes),
                 QByteArray("\x59\x01\x0D\x00\x3D\xD8\x00\xDE", 8));
        QVERIFY(MemoTextFromUtf16LE(bytes) == text);
        // Reading stops at the first U+0000, so the "c" after it is lost. In the next check the
        // third byte is half a unit and is dropped.
        QVERIFY(MemoTextFromUtf16LE(std::string("a\0b\0\0\0c\0", 8)) == u"ab");
        QVERIFY(MemoTextFromUtf16LE(std::string("a\0b", 3)) == u"a");
    }

    void pasteStopsAtNul()
    {
        // The length is given because the literal would otherwise end at its U+0000 and the test
        // would see only "ab".
        QCOMPARE(Q(MemoPastedText(UnicodeString(u"ab\0cd", 5))), QStringLiteral("ab"));
    }

    // As a file is read (a lone CR or LF breaks the line), or as a pane holds its own text
    // (CR LF alone breaks it; a lone CR or LF is a symbol, as the table's codes 10 and 13 are).
    void measure_data()
    {
        QTest::addColumn<bool>("pane");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("longest");
        QTest::addColumn<int>("runs");
        // An empty text still has one line; so has whatever follows the last break, which is why
        // "abc" and a break count as two lines.
        QTest::newRow("empty") << false << "" << 0 << 1 << 0 << 0;
        QTest::newRow("CR LF") << false << "ab\r\ncde" << 7 << 2 << 3 << 0;
        QTest::newRow("lone LF becomes CR LF") << false << "a\nb" << 4 << 2 << 1 << 0;
        // Each lone unit grows to CR LF, and the cost is that of the grown text: 1 + 2 + 2 + 1 = 6
        // units.
        QTest::newRow("LF CR is two breaks") << false << "a\n\rb" << 6 << 3 << 1 << 0;
        QTest::newRow("ends with a break") << false << "abc\r\n" << 5 << 2 << 3 << 0;
        QTest::newRow("stops at U+0000")
            << false << QString::fromUtf16(u"ab\0\r\n\r\nlonger", 11) << 2 << 1 << 2 << 0;
        // The runs are the two U+0001, the U+0002 after them, the U+0002 after the printable
        // symbol, and the one after the break: 4.
        QTest::newRow("control runs, cut by a break")
            << false << QString::fromUtf16(u"\u0001\u0001\u0002\u25AF\u0002\r\n\u0002") << 8 << 2
            << 5 << 4;
        QTest::newRow("pane: CR LF") << true << "ab\r\ncde" << 7 << 2 << 3 << 0;
        QTest::newRow("pane: lone LF and CR") << true << "a\nb\rc" << 5 << 1 << 5 << 2;
        // The CR goes with the LF after it, so only the first LF is hidden. It counts in the
        // length of its line, which is 2.
        QTest::newRow("pane: LF CR before CR LF") << true << "a\n\r\nb" << 5 << 2 << 2 << 1;
        // Both rows have 45 units and a CR LF: 2 * 47 = 94, with an empty third line. The hidden
        // characters are those of codes 10 and 138 in one row, 13 and 141 in the other.
        QTest::newRow("pane: rows 10 and 13 of the table")
            << true << Q(BuildTableRow(10)) + "\r\n" + Q(BuildTableRow(13)) + "\r\n"
            << 94 << 3 << 45 << 4;
    }

    void measure()
    {
        QFETCH(bool, pane);
        QFETCH(QString, text);
        QFETCH(int, units);
        QFETCH(int, lines);
        QFETCH(int, longest);
        QFETCH(int, runs);
        const MemoCost cost = pane ? MeasurePaneText(U(text)) : MeasureMemoText(U(text));
        QCOMPARE(cost.units, size_t(units));
        QCOMPARE(cost.lines, size_t(lines));
        QCOMPARE(cost.longestLine, size_t(longest));
        QCOMPARE(cost.hiddenRuns, size_t(runs));
    }

    void capacity_data()
    {
        QTest::addColumn<qulonglong>("units");
        QTest::addColumn<qulonglong>("lines");
        QTest::addColumn<qulonglong>("longest");
        QTest::addColumn<bool>("fits");
        QTest::newRow("longest line")
            << qulonglong(MemoMaxLine) << 1ull << qulonglong(MemoMaxLine) << true;
        QTest::newRow("longest line + 1")
            << qulonglong(MemoMaxLine) + 1 << 1ull << qulonglong(MemoMaxLine) + 1 << false;
        // Exactly at the budget, and one code unit over it.
        const qulonglong fixed = 100 * MemoLineCost + MemoLaidOutUnitCost * MemoMaxLine;
        // What the lines and the longest line cost is taken off first. The division rounds down,
        // so this is the largest count that stays within the budget.
        const qulonglong units = (MemoBudget - fixed) / MemoUnitCost;
        QTest::newRow("at the budget") << units << 100ull << qulonglong(MemoMaxLine) << true;
        QTest::newRow("a unit over") << units + 1 << 100ull << qulonglong(MemoMaxLine) << false;
        QTest::newRow("64 MiB in 80-character lines")
            << 66'060'288ull << 838'861ull << 80ull << true;
        QTest::newRow("a million words") << 12'000'000ull << 1'000'001ull << 10ull << true;
        // An empty line is its CR LF alone, two units, and the last break leaves one line more
        // than there are breaks.
        QTest::newRow("2^20 empty lines") << 2ull * (1 << 20) << (1ull << 20) + 1 << 0ull << true;
        QTest::newRow("2.4 million empty lines") << 4'800'000ull << 2'400'001ull << 0ull << false;
        QTest::newRow("8 MiB single line") << (8ull << 20) << 1ull << (8ull << 20) << false;
        QTest::newRow("64 MiB single line") << (64ull << 20) << 1ull << (64ull << 20) << false;
        // With one line of length 0, only the number of units can turn this down.
        QTest::newRow("int's range") << 2'147'483'647ull << 1ull << 0ull << false;
    }

    // What a line costs to lay out, by script: a text of `repeats` times `piece`, then `tail`
    // (a line break in the piece makes lines of it).
    void layoutCost_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<int>("repeats");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<bool>("fits");
        const QString acute = QString::fromUtf16(u"\u0301");
        // 8 * 8,192 is 65,536 units. Many limits below come as two rows, the last size that fits
        // and the first that does not; a change in the weights should move both.
        QTest::newRow("Latin, a line of 2^16") << "abcdefgh" << 8'192 << "" << true;
        QTest::newRow("Latin, a line of 2^16 + 1") << "abcdefgh" << 8'192 << "i" << false;
        QTest::newRow("Czech, 2^21 units in lines")
            << QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy.\n") << 52'429 << ""
            << true;
        QTest::newRow("Cyrillic, a line of 2^16")
            << QString::fromUtf8("Съешь же ещё этих ") << 3'640 << "" << true;
        QTest::newRow("Greek, a line of 2^16")
            << QString::fromUtf8("Ξεσκεπάζω ") << 6'553 << "" << true;
        QTest::newRow("Arabic, a line of 2^16")
            << QString::fromUtf8("نص حكيم له سر قاطع ") << 3'449 << "" << true;
        QTest::newRow("Hebrew, a line of 2^16")
            << QString::fromUtf8("דג סקרן שט בים ") << 4'369 << "" << true;
        QTest::newRow("Devanagari, a line of 36,204")
            << QString::fromUtf8("ऋषियों को सताने वाले ") << 1'724 << "" << true;
        QTest::newRow("Devanagari, a line of 36,225")
            << QString::fromUtf8("ऋषियों को सताने वाले ") << 1'725 << "" << false;
        // The pair agrees with a weight of three letters a character: 3 * 21,845 = 65,535 is
        // within 2^16, and 3 * 21,846 = 65,538 is past it.
        QTest::newRow("Chinese, a line of 21,845")
            << QString::fromUtf8("天") << 21'845 << "" << true;
        QTest::newRow("Chinese, a line of 21,846")
            << QString::fromUtf8("天") << 21'846 << "" << false;
        // 15 * 4,369 is 65,535 units, which would fit at a letter's weight, as the Hebrew line of
        // the same length does. Hangul syllables weigh more.
        QTest::newRow("Korean, a line of 2^16")
            << QString::fromUtf8("다람쥐 헌 쳇바퀴에 타고파 ") << 4'369 << "" << false;
        QTest::newRow("emoji, a line of 2^16") << QString::fromUtf8("😀😁 ") << 13'107 << "" << true;
        // A family is three surrogate pairs and two joiners, 9 units with the space. The limit
        // comes at 3,186 units, so joined emoji weigh far more than the plain ones above.
        QTest::newRow("families of three, 354 on a line")
            << QString::fromUtf8("👨‍👩‍👧 ") << 354 << "" << true;
        QTest::newRow("families of three, 355 on a line")
            << QString::fromUtf8("👨‍👩‍👧 ") << 355 << "" << false;
        // A letter and its accent weigh 1 + 3 = 4, and 4 * 16,384 is 2^16 exactly.
        QTest::newRow("a letter and one accent, 2^14 times") << "a" + acute << 16'384 << "" << true;
        QTest::newRow("a letter and one accent, 2^14 + 1 times")
            << "a" + acute << 16'385 << "" << false;
        // An accent costs three letters; beyond a cluster's length one in 31 is shown as the
        // symbol, which costs one.
        QTest::newRow("22,325 accents on a letter") << acute << 22'325 << "" << true;
        // By that count 22,325 accents are 720 groups of 31, each 30 * 3 + 1 = 91, and 5 more:
        // with the letter, 65,520 + 15 + 1 = 65,536. One more accent makes 65,539.
        QTest::newRow("22,326 accents on a letter") << acute << 22'326 << "" << false;
        QTest::newRow("an accent and a non-joiner, 11,162 times")
            << acute + QChar(0x200C) << 11'162 << "" << true;
        QTest::newRow("an accent and a non-joiner, 11,163 times")
            << acute + QChar(0x200C) << 11'163 << "" << false;
        QTest::newRow("tags, 11,162") << QString::fromUtf16(u"\U000E0061") << 11'162 << "" << true;
        QTest::newRow("tags, 11,163") << QString::fromUtf16(u"\U000E0061") << 11'163 << "" << false;
        // The weight is limited line by line: here a line has 3 symbols and 96 accents on its
        // letter, 1 + 3 + 288 = 292, however many lines there are.
        QTest::newRow("99 accents on a letter, on 20,000 lines")
            << "\na" + acute.repeated(99) << 20'000 << "" << true;
    }

    void layoutCost()
    {
        QFETCH(QString, piece);
        QFETCH(int, repeats);
        QFETCH(QString, tail);
        // Pieces that begin with the accent get one letter in front, so that the accents have
        // something to stand on. The tags get none.
        const QString text =
            (piece.startsWith(QChar(0x0301)) ? "a" : "") + piece.repeated(repeats) + tail;
        QTEST(FitsMemo(MeasureMemoText(U(text))), "fits");
    }

    // Each run of control characters is a piece of the display of its own.
    void controlRuns_data()
    {
        QTest::addColumn<qulonglong>("runs");
        QTest::addColumn<bool>("fits");
        // Codes 0 to 31, 127 and 128 to 159 are 65 cells shown as a symbol, kept apart by the tabs
        // between them.
        QTest::newRow("the table's") << 65ull << true;
        QTest::newRow("2^20") << 1'048'576ull << true;
        QTest::newRow("2^20 + 1") << 1'048'577ull << false;
    }

    void controlRuns()
    {
        QFETCH(qulonglong, runs);
        MemoCost cost;
        // Two units a run leave room for a character between runs, without which equal neighbours
        // would be one.
        cost.units = 2 * runs;
        // A short, light line keeps the line limits out of the result, so the number of runs
        // decides.
        cost.longestLine = cost.heaviestLine = 80;
        cost.hiddenRuns = runs;
        QTEST(FitsMemo(cost), "fits");
    }

    void capacity()
    {
        QFETCH(qulonglong, units);
        QFETCH(qulonglong, lines);
        QFETCH(qulonglong, longest);
        QFETCH(bool, fits);
        // The cost is filled in by hand, so a line of 64 MiB is judged without making one.
        QCOMPARE(FitsMemo(MemoCost{units, lines, longest, 0}), fits);
    }
};

// The main function made here creates no application object, so the tests cannot count on an event
// loop. The moc file comes after the class because the class is declared in a .cpp.
QTEST_APPLESS_MAIN(TestMemoText)
#include "tst_memotext.moc"
