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
        QTest::newRow("CR LF breaks") << "a\r\nb\r\n" << "a\nb\n";
        QTest::newRow("lone LF is a mark") << "10\t\n\t" << QString::fromUtf16(u"10\t\u25AF\t");
        QTest::newRow("lone CR is a mark") << "13\t\r\t" << QString::fromUtf16(u"13\t\u25AF\t");
        QTest::newRow("LF CR") << "a\n\rb" << QString::fromUtf16(u"a\u25AF\u25AFb");
        QTest::newRow("CR CR LF") << "a\r\r\n" << QString::fromUtf16(u"a\u25AF\n");
        QTest::newRow("C0, DEL, C1") << QString::fromUtf16(u"\u0001\u0005\u007F\u0081\u009F")
                                     << QString::fromUtf16(u"\u25AF\u25AF\u25AF\u25AF\u25AF");
        QTest::newRow("separators stay on their line") << QString::fromUtf16(u"a\u2028b\u2029")
                                                       << QString::fromUtf16(u"a\u25AFb\u25AF");
        QTest::newRow("printable as is") << QString::fromUtf16(u"\u00A0\u00E9 \u0159\t")
                                         << QString::fromUtf16(u"\u00A0\u00E9 \u0159\t");
    }

    void display()
    {
        QFETCH(QString, text);
        QFETCH(QString, display);
        QCOMPARE(Q(MemoDisplayText(U(text))), display);
    }

    void spanCountsLineBreaksTwice()
    {
        const UnicodeString text = u"ab\r\ncd\re";
        QCOMPARE(MemoTextSpan(text, 0, 3), size_t(4)); // a, b, break
        QCOMPARE(MemoTextSpan(text, 4, 3), size_t(3)); // c, d, lone CR
        QCOMPARE(MemoTextSpan(text, 6, 99), size_t(2)); // stops at the end
        QCOMPARE(MemoTextSpan(text, 99, 1), size_t(0));
    }

    void capacityCountsLineBreaks()
    {
        const UnicodeString full(MemoMaxLineBreaks, u'\n');
        QVERIFY(FitsMemo(full));
        QVERIFY(!FitsMemo(full + u"\r\n"));
        QVERIFY(FitsMemo(UnicodeString(4 * MemoMaxLineBreaks, u'x'))); // long lines cost little
    }

    void typedBreaksBecomeCrLf()
    {
        QCOMPARE(Q(MemoTypedText(u"x\u2029y")), QStringLiteral("x\r\ny"));
        QCOMPARE(Q(MemoTypedText(u"\u25AF")), QString::fromUtf16(u"\u25AF")); // a typed mark stays one
    }
};

QTEST_APPLESS_MAIN(TestMemoText)
#include "tst_memotext.moc"
