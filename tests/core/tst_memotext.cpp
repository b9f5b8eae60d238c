#include "MemoText.h"

#include "TestText.h"

#include <QtTest>

class TestMemoText : public QObject
{
    Q_OBJECT

private slots:
    void display_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("display");
        QTest::newRow("CR LF breaks") << "a\r\nb\r\n"
                                      << "a\nb\n";
        QTest::newRow("lone LF is a mark") << "10\t\n\t" << QString::fromUtf16(u"10\t\u25AF\t");
        QTest::newRow("lone CR is a mark") << "13\t\r\t" << QString::fromUtf16(u"13\t\u25AF\t");
        QTest::newRow("LF CR") << "a\n\rb" << QString::fromUtf16(u"a\u25AF\u25AFb");
        QTest::newRow("CR CR LF") << "a\r\r\n" << QString::fromUtf16(u"a\u25AF\n");
        QTest::newRow("C0, DEL, C1") << QString::fromUtf16(u"\u0001\u0005\u007F\u0081\u009F")
                                     << QString::fromUtf16(u"\u25AF\u25AF\u25AF\u25AF\u25AF");
        QTest::newRow("separators stay on their line")
            << QString::fromUtf16(u"a\u2028b\u2029") << QString::fromUtf16(u"a\u25AFb\u25AF");
        QTest::newRow("printable as is") << QString::fromUtf16(u"\u00A0\u00E9 \u0159\t")
                                         << QString::fromUtf16(u"\u00A0\u00E9 \u0159\t");
    }

    void display()
    {
        QFETCH(QString, text);
        QFETCH(QString, display);
        QCOMPARE(Q(MemoDisplayText(U(text))), display);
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
        QCOMPARE(Q(MemoClipboardText(U(text))), clipboard);
        QTEST(Q(MemoPastedText(U(clipboard))), "pasted");
    }

    void pasteStopsAtNul()
    {
        QCOMPARE(Q(MemoPastedText(UnicodeString(u"ab\0cd", 5))), QStringLiteral("ab"));
    }

    void spanCountsLineBreaksTwice()
    {
        const UnicodeString text = u"ab\r\ncd\re";
        QCOMPARE(MemoTextSpan(text, 0, 3), size_t(4));  // a, b, break
        QCOMPARE(MemoTextSpan(text, 4, 3), size_t(3));  // c, d, lone CR
        QCOMPARE(MemoTextSpan(text, 6, 99), size_t(2)); // stops at the end
        QCOMPARE(MemoTextSpan(text, 99, 1), size_t(0));
    }

    void measure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("longest");
        QTest::newRow("empty") << "" << 0 << 1 << 0;
        QTest::newRow("CR LF") << "ab\r\ncde" << 7 << 2 << 3;
        QTest::newRow("lone LF becomes CR LF") << "a\nb" << 4 << 2 << 1;
        QTest::newRow("LF CR is two breaks") << "a\n\rb" << 6 << 3 << 1;
        QTest::newRow("ends with a break") << "abc\r\n" << 5 << 2 << 3;
        QTest::newRow("stops at U+0000")
            << QString::fromUtf16(u"ab\0\r\n\r\nlonger", 11) << 2 << 1 << 2;
    }

    void measure()
    {
        QFETCH(QString, text);
        QFETCH(int, units);
        QFETCH(int, lines);
        QFETCH(int, longest);
        const MemoCost cost = MeasureMemoText(U(text));
        QCOMPARE(cost.units, size_t(units));
        QCOMPARE(cost.lines, size_t(lines));
        QCOMPARE(cost.longestLine, size_t(longest));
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
        const qulonglong units = (MemoBudget - fixed) / MemoUnitCost;
        QTest::newRow("at the budget") << units << 100ull << qulonglong(MemoMaxLine) << true;
        QTest::newRow("a unit over") << units + 1 << 100ull << qulonglong(MemoMaxLine) << false;
        QTest::newRow("64 MiB in 80-character lines")
            << 66'060'288ull << 838'861ull << 80ull << true;
        QTest::newRow("a million words") << 12'000'000ull << 1'000'001ull << 10ull << true;
        QTest::newRow("2^20 empty lines") << 2ull * (1 << 20) << (1ull << 20) + 1 << 0ull << true;
        QTest::newRow("2.4 million empty lines") << 4'800'000ull << 2'400'001ull << 0ull << false;
        QTest::newRow("8 MiB single line") << (8ull << 20) << 1ull << (8ull << 20) << false;
        QTest::newRow("64 MiB single line") << (64ull << 20) << 1ull << (64ull << 20) << false;
        QTest::newRow("int's range") << 2'147'483'647ull << 1ull << 0ull << false;
    }

    void capacity()
    {
        QFETCH(qulonglong, units);
        QFETCH(qulonglong, lines);
        QFETCH(qulonglong, longest);
        QFETCH(bool, fits);
        QCOMPARE(FitsMemo(MemoCost{units, lines, longest}), fits);
    }

    void typedBreaksBecomeCrLf()
    {
        QCOMPARE(Q(MemoTypedText(u"x\u2029y")), QStringLiteral("x\r\ny"));
        QCOMPARE(Q(MemoTypedText(u"\u25AF")),
                 QString::fromUtf16(u"\u25AF")); // a typed mark stays one
    }
};

QTEST_APPLESS_MAIN(TestMemoText)
#include "tst_memotext.moc"
