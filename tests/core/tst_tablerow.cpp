/*
 * Checks the text of the character table, in which a row holds the codes 32 apart that begin with
 * its own number, each followed by a tab, its character and a tab. Rows are rebuilt from that
 * rule, compared with literals, and looked up cell by cell in several code pages. NUL and TAB must
 * come out as U+0005, since either would spoil the text or its columns, while LF and CR stay as
 * they are.
 */
#include "TableRow.h"

#include "TestText.h"

#include <QtTest>

class TestTableRow : public QObject
{
    Q_OBJECT

private slots:
    void everyRow_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < TableRows; ++row)
            QTest::addRow("row %d", row) << row;
    }

    void everyRow()
    {
        QFETCH(int, row);
        const QString text = Q(BuildTableRow(row));

        // The 8 cells have 24 units besides the digits. Row 3 has 1 + 2 + 2 + 2 + 4 * 3 = 19
        // digits, hence 43; from row 4 on the fourth code reaches 100, and from row 10 the first
        // has two digits.
        QCOMPARE(text.size(), row < 4 ? 43 : row < 10 ? 44 : 45);
        QCOMPARE(text.count(QLatin1Char('\t')), 16);
        QVERIFY(!text.contains(QChar(0)));
        // Code 5 is itself U+0005, so row 5 holds it rightly; rows 0 and 9 hold it in place of NUL
        // and TAB.
        QCOMPARE(text.contains(QChar(5)), row == 0 || row == 5 || row == 9);

        const QStringList fields = text.split(QLatin1Char('\t'));
        // A row ends with a tab, so 16 tabs split it into 17 fields, the last empty.
        QCOMPARE(fields.size(), 17);
        QVERIFY(fields.last().isEmpty());
        for (int k = 0; k < TableColumns; ++k) {
            // Row 1 with k = 2 gives code 65: field 4 is "65" and field 5 is "A".
            const int code = 32 * k + row;
            QCOMPARE(fields[2 * k], QString::number(code));
            QCOMPARE(fields[2 * k + 1].size(), 1);
            const QChar expected = code == 0 || code == 9 ? QChar(5) : QChar(code);
            QCOMPARE(fields[2 * k + 1].at(0), expected);
        }
    }

    void exactRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        // Written out whole, so a mistake shared by the rule above and the code would still show.
        QTest::newRow("row 1")
            << 1
            << QString::fromUtf16(
                   u"1\t\u0001\t33\t!"
                   u"\t65\tA\t97\ta\t129\t\u0081\t161\t\u00A1\t193\t\u00C1\t225\t\u00E1\t");
        QTest::newRow("row 9")
            << 9
            << QString::fromUtf16(
                   u"9\t\u0005\t41\t)"
                   u"\t73\tI\t105\ti\t137\t\u0089\t169\t\u00A9\t201\t\u00C9\t233\t\u00E9\t");
        QTest::newRow("row 31")
            << 31
            << QString::fromUtf16(
                   u"31\t\u001F\t63\t?\t95\t_"
                   u"\t127\t\u007F\t159\t\u009F\t191\t\u00BF\t223\t\u00DF\t255\t\u00FF\t");
    }

    void exactRows()
    {
        QFETCH(int, row);
        QFETCH(QString, expected);
        QCOMPARE(Q(BuildTableRow(row)), expected);
    }

    // The table in a code page: each byte's character in that page, where its code stood; what
    // the page lacks, and NUL and TAB, as in the Latin-1 table.
    void codePageCells_data()
    {
        QTest::addColumn<int>("page"); // an index of CzechCodePages(), -1 for Latin-1
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("cell");
        QTest::newRow("CP852 159") << 2 << 159 << QString::fromUtf8("159\tč\t");
        QTest::newRow("Windows-1250 154") << 0 << 154 << QString::fromUtf8("154\tš\t");
        QTest::newRow("Windows-1250 lacks 129") << 0 << 129 << QString::fromUtf8("129\t\u0081\t");
        QTest::newRow("Kamenický 135") << 3 << 135 << QString::fromUtf8("135\tč\t");
        QTest::newRow("Mac CE 128") << 4 << 128 << QString::fromUtf8("128\tÄ\t");
        QTest::newRow("CP437 224") << 5 << 224 << QString::fromUtf8("224\tα\t");
        QTest::newRow("CP437 0") << 5 << 0 << QString::fromUtf8("0\t\u0005\t");
        QTest::newRow("ISO 8859-2 9") << 1 << 9 << QString::fromUtf8("9\t\u0005\t");
        QTest::newRow("Latin-1 232") << -1 << 232 << QString::fromUtf8("232\tè\t");
    }

    void codePageCells()
    {
        QFETCH(int, page);
        QFETCH(int, code);
        QFETCH(QString, cell);
        // Code 159 is 32 * 4 + 31, so its cell is in row 31.
        const QString row = Q(BuildCodePageRow(code % TableRows, page));
        QCOMPARE(row.count(u'\t'), 2 * TableColumns);
        // The tab in front makes the code match as a whole number: "9" and a tab also end the
        // "169" of the same row.
        QVERIFY2(row.startsWith(cell) || row.contains(u'\t' + cell), qPrintable(row));
        QVERIFY(Q(BuildCodePageTable(page)).contains(row + "\r\n"));
    }

    void rawLineBreaksStayInTheirRows()
    {
        // A reader that breaks lines at a lone LF or CR would cut these rows in two, so only CR LF
        // may end a row.
        QVERIFY(Q(BuildTableRow(10)).startsWith(QStringLiteral("10\t\n\t")));
        QVERIFY(Q(BuildTableRow(13)).startsWith(QStringLiteral("13\t\r\t")));
    }
};

QTEST_APPLESS_MAIN(TestTableRow)
#include "tst_tablerow.moc"
