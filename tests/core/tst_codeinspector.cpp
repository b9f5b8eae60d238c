#include "CodeInspector.h"
#include "CodeNames.h"
#include "CodePages.h"
#include "TableRow.h"
#include "TestText.h"
#include "Zoom.h"

#include <QProcess>
#include <QtTest>

#include <iconv.h>

class TestCodeInspector : public QObject
{
    Q_OBJECT

    // What the system's converter makes of a byte: its code point, or kUndefinedByte; nullopt
    // where the converter is not installed.
    static std::optional<char16_t> SystemReading(const QString &iconvName,
                                                 const QString &recodeName, int byte)
    {
        QByteArray utf8;
        if (!iconvName.isEmpty()) {
            iconv_t cd = iconv_open("UTF-8", qPrintable(iconvName));
            if (cd == iconv_t(-1))
                return std::nullopt;
            char in = char(byte), out[8];
            char *inPtr = &in, *outPtr = out;
            size_t inLeft = 1, outLeft = sizeof out;
            const bool defined = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1);
            iconv_close(cd);
            if (!defined)
                return kUndefinedByte;
            utf8 = QByteArray(out, int(outPtr - out));
        } else {
            QProcess recode;
            recode.start(QStringLiteral("recode"), {QStringLiteral("-f"), recodeName + "..UTF-8"});
            if (!recode.waitForStarted())
                return std::nullopt;
            recode.write(QByteArray(1, char(byte)));
            recode.closeWriteChannel();
            recode.waitForFinished();
            utf8 = recode.readAllStandardOutput();
        }
        const QString text = QString::fromUtf8(utf8);
        return text.size() == 1 ? text[0].unicode() : kUndefinedByte;
    }

private slots:
    void codePagesAgainstTheSystem_data()
    {
        QTest::addColumn<int>("page");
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
        QCOMPARE(Q(codePage.label), QString::fromUtf8(QTest::currentDataTag()));
        for (int byte = 0; byte < 256; ++byte) {
            const char16_t unit = codePage.units[size_t(byte)];
            QVERIFY2(unit == kUndefinedByte || CodeNameOf(unit), qPrintable(QString::number(byte)));
            const std::optional<char16_t> system = SystemReading(iconvName, recodeName, byte);
            if (!system)
                QSKIP("the converter is not installed");
            QCOMPARE(unit, *system);
        }
    }

    void inspect_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<QString>("windows1250");
        const QString same = QString::fromUtf8("Ve Windows-1250 tentýž znak.");
        QTest::newRow("NUL") << 0 << QString::fromUtf8("0 · 0x00 · 0 · 0000 0000") << "NUL"
                             << QString::fromUtf8("nulový znak, konec řetězce") << "U+0000 NULL"
                             << same;
        QTest::newRow("TAB") << 9 << QString::fromUtf8("9 · 0x09 · 011 · 0000 1001") << "HT"
                             << QString::fromUtf8("tabulátor") << "U+0009 CHARACTER TABULATION"
                             << same;
        QTest::newRow("LF") << 10 << QString::fromUtf8("10 · 0x0A · 012 · 0000 1010") << "LF"
                            << QString::fromUtf8("nový řádek") << "U+000A LINE FEED" << same;
        QTest::newRow("CR") << 13 << QString::fromUtf8("13 · 0x0D · 015 · 0000 1101") << "CR"
                            << QString::fromUtf8("návrat vozíku") << "U+000D CARRIAGE RETURN"
                            << same;
        QTest::newRow("space") << 32 << QString::fromUtf8("32 · 0x20 · 040 · 0010 0000") << "SP"
                               << "mezera"
                               << "U+0020 SPACE" << same;
        QTest::newRow("A") << 65 << QString::fromUtf8("65 · 0x41 · 0101 · 0100 0001") << "A"
                           << ""
                           << "U+0041 LATIN CAPITAL LETTER A" << same;
        QTest::newRow("DEL") << 127 << QString::fromUtf8("127 · 0x7F · 0177 · 0111 1111") << "DEL"
                             << "smazat"
                             << "U+007F DELETE" << same;
        QTest::newRow("PAD, euro in 1250")
            << 128 << QString::fromUtf8("128 · 0x80 · 0200 · 1000 0000") << "PAD"
            << QString::fromUtf8("řídicí znak C1") << "U+0080 PADDING CHARACTER"
            << QString::fromUtf8("Ve Windows-1250: € (U+20AC EURO SIGN)");
        QTest::newRow("APC, Ÿ in 1250")
            << 159 << QString::fromUtf8("159 · 0x9F · 0237 · 1001 1111") << "APC"
            << QString::fromUtf8("řídicí znak C1") << "U+009F APPLICATION PROGRAM COMMAND"
            << QString::fromUtf8("Ve Windows-1250: ź (U+017A LATIN SMALL LETTER Z WITH ACUTE)");
        QTest::newRow("NBSP") << 160 << QString::fromUtf8("160 · 0xA0 · 0240 · 1010 0000") << "NBSP"
                              << QString::fromUtf8("nezlomitelná mezera") << "U+00A0 NO-BREAK SPACE"
                              << same;
        QTest::newRow("SHY") << 173 << QString::fromUtf8("173 · 0xAD · 0255 · 1010 1101") << "SHY"
                             << QString::fromUtf8("měkký spojovník") << "U+00AD SOFT HYPHEN"
                             << same;
        QTest::newRow("è, č in 1250")
            << 232 << QString::fromUtf8("232 · 0xE8 · 0350 · 1110 1000") << QString::fromUtf8("è")
            << ""
            << "U+00E8 LATIN SMALL LETTER E WITH GRAVE"
            << QString::fromUtf8("Ve Windows-1250: č (U+010D LATIN SMALL LETTER C WITH CARON)");
        QTest::newRow("ÿ, dot above in 1250")
            << 255 << QString::fromUtf8("255 · 0xFF · 0377 · 1111 1111") << QString::fromUtf8("ÿ")
            << ""
            << "U+00FF LATIN SMALL LETTER Y WITH DIAERESIS"
            << QString::fromUtf8("Ve Windows-1250: ˙ (U+02D9 DOT ABOVE)");
        QTest::newRow("undefined in 1250")
            << 129 << QString::fromUtf8("129 · 0x81 · 0201 · 1000 0001") << "HOP"
            << QString::fromUtf8("řídicí znak C1") << "U+0081 HIGH OCTET PRESET"
            << QString::fromUtf8("Ve Windows-1250 tento bajt nic neznamená.");
    }

    void inspect()
    {
        QFETCH(int, code);
        const CodeInspection inspection = InspectCode(code);
        QTEST(Q(inspection.figures), "figures");
        QFETCH(QString, glyph);
        QCOMPARE(Q(inspection.glyph), glyph);
        QCOMPARE(inspection.abbreviated, glyph.size() > 1); // abbreviations have 2 letters or more
        QTEST(Q(inspection.meaning), "meaning");
        QTEST(Q(inspection.unicode), "unicode");
        QTEST(Q(inspection.windows1250), "windows1250");
        // Only the two codes the table shows as U+0005 say so.
        QCOMPARE(inspection.tableNote.empty(), code != 0 && code != 9);
    }

    void tableCodeAt_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("start");
        const QString row8 = Q(BuildTableRow(8)); // "8\t\b\t40\t(\t72..."
        QTest::newRow("first digit") << row8 << 8 << 0 << 8 << 0;
        QTest::newRow("its character") << row8 << 8 << 2 << 8 << 0;
        QTest::newRow("next cell's code") << row8 << 8 << 4 << 40 << 4;
        QTest::newRow("last cell's TAB") << row8 << 8 << int(row8.size()) - 1 << 232 << 38;
        QTest::newRow("past the end") << row8 << 8 << int(row8.size()) << -1 << 0;
        QTest::newRow("another row's place") << row8 << 9 << 0 << -1 << 0;
        QTest::newRow("edited") << row8 + "x" << 8 << 0 << -1 << 0;
        QTest::newRow("fragments") << "int main()" << 0 << 0 << -1 << 0;
    }

    void tableCodeAt()
    {
        QFETCH(QString, line);
        QFETCH(int, row);
        QFETCH(int, offset);
        const TableCell cell = TableCellAt(U(line), row, size_t(offset));
        QTEST(cell.code, "code");
        QTEST(int(cell.start), "start");
        if (cell.code >= 0) // a cell ends with the TAB after its character
            QCOMPARE(line.mid(int(cell.end) - 1, 1), QStringLiteral("\t"));
    }

    void zoom_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("zoomed");
        QTest::newRow("none") << 8 << 0 << 8;
        QTest::newRow("up") << 8 << 1 << 9;
        QTest::newRow("up three") << 10 << 3 << 14;
        QTest::newRow("down") << 10 << -1 << 9;
        QTest::newRow("down from between sizes") << 13 << -1 << 12;
        QTest::newRow("up from between sizes") << 13 << 1 << 14;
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

QTEST_APPLESS_MAIN(TestCodeInspector)
#include "tst_codeinspector.moc"
