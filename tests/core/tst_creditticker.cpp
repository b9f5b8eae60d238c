/*
 * Checks a line of text given out one character per call, with its place and colour, and the
 * random numbers behind the colour. NextCreditChar keeps its state in the globals CreditPos and
 * CreditColor, so calls depend on those before them. A counting source replaces the random one,
 * which shows when a number is drawn and which one it was.
 */
#include "CreditTicker.h"
#include "Random.h"

#include <QtTest>

namespace {

// Hands out 7, 8, 9, ... and counts what it handed out.
struct CountingSource
{
    int taken = 0;
    int operator()() { return 7 + taken++; }
};

} // namespace

class TestCreditTicker : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test and each data row, so every count of ticks starts from
    // position 0.
    void init()
    {
        CreditPos = 0;
        CreditColor = clWindowText;
    }

    void creditText()
    {
        QCOMPARE(int(CreditText.size()), CreditLength);
        for (char16_t c : CreditText)
            QVERIFY(c >= 0x20 && c <= 0xFF && c != 0x7F && (c < 0x80 || c > 0x9F));
    }

    void firstPassAt800x600_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("x");
        const int xs[] = {263, 276, 289, 302, 315, 328, 341, 354, 367, 380,
                          393, 406, 419, 432, 445, 458, 471, 484, 497, 510};
        // Neighbours are 13 pixels apart: position 20 stands at 263 + 19 * 13 = 510.
        for (int position = 1; position <= CreditLength; ++position)
            QTest::addRow("%d", position) << position << xs[position - 1];
    }

    void firstPassAt800x600()
    {
        QFETCH(int, position);
        QFETCH(int, x);
        CountingSource source;
        TCreditGlyph glyph{};
        for (int tick = 1; tick <= position; ++tick)
            glyph = NextCreditChar(800, 600, std::ref(source));
        // Passed by reference, since a copy would keep the count of draws to itself.
        QCOMPARE(CreditPos, position);
        QCOMPARE(glyph.Character, CreditText[size_t(position - 1)]);
        QCOMPARE(glyph.X, x);
        QCOMPARE(glyph.Y, 555);
        QVERIFY(glyph.Face == u"Courier New");
        QCOMPARE(glyph.Color, clWindowText);
        QCOMPARE(source.taken, 0);
    }

    void eachWrapTakesOneShadeOfRed()
    {
        CountingSource source;
        // Twenty ticks complete one pass; the next one wraps and draws a shade.
        for (int tick = 1; tick <= 20; ++tick)
            NextCreditChar(800, 600, std::ref(source));
        TCreditGlyph glyph = NextCreditChar(800, 600, std::ref(source));
        QCOMPARE(source.taken, 1);
        QCOMPARE(CreditPos, 1);
        QCOMPARE(glyph.X, 263);
        QCOMPARE(glyph.Color, TColor(7)); // red in the lowest byte
        for (int tick = 22; tick <= 40; ++tick)
            glyph = NextCreditChar(800, 600, std::ref(source));
        QCOMPARE(source.taken, 1);
        QCOMPARE(glyph.Color, TColor(7));
        glyph = NextCreditChar(800, 600, std::ref(source));
        QCOMPARE(source.taken, 2);
        QCOMPARE(glyph.Color, RGBColor(8, 0, 0));
    }

    void windowSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("odd width rounds down") << 801 << 600 << 263 << 555;
        // The start is half the width less 137, the height less 45, with no clamping: 100 - 137 =
        // -37.
        QTest::newRow("narrow window") << 200 << 100 << -37 << 55;
        QTest::newRow("large window") << 1921 << 1080 << 823 << 1035;
    }

    void windowSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        CountingSource source;
        const TCreditGlyph glyph = NextCreditChar(width, height, std::ref(source));
        QTEST(glyph.X, "x");
        QTEST(glyph.Y, "y");
    }

    void randomCoversEveryShade()
    {
        Randomize();
        QVector<int> seen(256);
        // With 64 draws per shade on average, missing one by chance is practically impossible.
        for (int i = 0; i < 256 * 64; ++i) {
            const int r = Random(256);
            QVERIFY(r >= 0 && r <= 255);
            ++seen[r];
        }
        QVERIFY(!seen.contains(0));
    }
};

QTEST_APPLESS_MAIN(TestCreditTicker)
#include "tst_creditticker.moc"
