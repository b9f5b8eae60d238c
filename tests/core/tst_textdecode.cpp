/*
 * Checks that a file's bytes, in UTF-8, UTF-16 of either byte order or a code page, give the same
 * text and the same cost by each way of reading them. DecodeText is held to written results, and
 * its text then serves as the measure for MeasureEncodedText and DecodeShownText, which work
 * straight from the bytes. One table of cases feeds decode, measure and shown, and a long random
 * run compares the fast ways with a plain walk of one unit at a time.
 */
#include "TestText.h"
#include "TextCodec.h"
#include "TextDecode.h"

#include <QtTest>
#include <random>

namespace {

// Stands in for the code page: each byte its own code unit, but 'k' becomes 'K' so that the
// test sees the page was used.
AnsiCodePage FakeAnsi()
{
    AnsiCodePage page{};
    for (size_t code = 0; code != page.size(); ++code)
        page[code] = code == 'k' ? u'K' : char16_t(code);
    return page;
}

// The cost of a text measured a unit at a time, as a pane's walk takes it, with no run of
// printable ASCII taken at once.
MemoCost MeasureEachUnit(const UnicodeString &text)
{
    // Both lambdas hold references to the text and to this one, which is enough as they are used
    // only during the call. The last one answers 0 at any position, meaning no run to skip, so a
    // mistake in taking runs at once cannot be in this result.
    const auto at = [&text](size_t k) { return text[k]; };
    return MeasureUnits(
        text.size(), [&text, &at](size_t i) { return Utf16UnitAt(i, text.size(), at); },
        [](size_t) { return size_t(0); });
}

// DecodeShownText into a buffer of `room` units; nothing where it gives nullptr.
std::optional<QString> Shown(const QByteArray &bytes, size_t room)
{
    // The buffer has just the room asked for, so a test can find out whether the decoder needs one
    // unit more.
    std::u16string out(room, u'\0');
    const char16_t *end = DecodeShownText(std::string_view(bytes.constData(), size_t(bytes.size())),
                                          FakeAnsi(), out.data(), out.data() + out.size());
    if (!end)
        return std::nullopt;
    // Only what lies before the returned end was written; the rest is still the zeros of the
    // buffer.
    return Q(out.substr(0, size_t(end - out.data())));
}

// The fields are compared one at a time, so a failure names the one that differs. A failed
// QCOMPARE leaves this helper only, and the caller goes on.
void CompareCosts(const MemoCost &measured, const MemoCost &expected)
{
    QCOMPARE(measured.units, expected.units);
    QCOMPARE(measured.lines, expected.lines);
    QCOMPARE(measured.longestLine, expected.longestLine);
    QCOMPARE(measured.hiddenRuns, expected.hiddenRuns);
    QCOMPARE(measured.heaviestLine, expected.heaviestLine);
}

} // namespace

class TestTextDecode : public QObject
{
    Q_OBJECT

private slots:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("UTF-8 mark only") << QByteArray("\xEF\xBB\xBF") << "";
        QTest::newRow("UTF-16 mark only") << QByteArray("\xFF\xFE") << "";
        // The literal is cut before the "d" because a hex escape takes all hex digits that follow:
        // "\xB3d" would be one escape. The same goes for the other split literals here.
        QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBFk\xC3\xB3"
                                             "d\n")
                               << QString::fromUtf8("kód\r\n");
        // Ill-formed UTF-8 after a mark decodes to an empty text. The tests measure and shown know
        // such rows by that empty text and by having more than the mark's 3 bytes, so a new row of
        // this kind must keep to it.
        QTest::newRow("invalid UTF-8 after a mark") << QByteArray("\xEF\xBB\xBFok\xC3(") << "";
        QTest::newRow("overlong UTF-8") << QByteArray("\xEF\xBB\xBF\xC0\xAF") << "";
        // These bytes are also the mark of UTF-32 LE, but are read as the mark of UTF-16 LE and
        // one U+0000. The length is given since the literal holds zero bytes.
        QTest::newRow("FF FE 00 00") << QByteArray("\xFF\xFE\x00\x00", 4) << QString(QChar(0));
        QTest::newRow("UTF-16 LE, odd byte") << QByteArray("\xFF\xFE"
                                                           "A\x00\x59\x01Z",
                                                           7)
                                             << QString::fromUtf16(u"A\u0159");
        QTest::newRow("UTF-16 BE, odd byte") << QByteArray("\xFE\xFF\x00"
                                                           "A\x01\x59Z",
                                                           7)
                                             << QString::fromUtf16(u"A\u0159");
        QTest::newRow("lone surrogate kept")
            << QByteArray("\xFF\xFE\x00\xD8", 4) << QString(QChar(0xD800));
        QTest::newRow("LF CR is two breaks") << QByteArray("\xEF\xBB\xBF"
                                                           "a\n\rb")
                                             << "a\r\n\r\nb";
        QTest::newRow("CR alone") << QByteArray("\xEF\xBB\xBF"
                                                "a\rb\r")
                                  << "a\r\nb\r\n";
        // The breaks are CR, CR LF, LF and CR LF, four before the "x". A CR takes only the LF
        // right after it.
        QTest::newRow("breaks in a row")
            << QByteArray("\xEF\xBB\xBF\r\r\n\n\r\nx\n") << "\r\n\r\n\r\n\r\nx\r\n";
        QTest::newRow("UTF-16 LF") << QByteArray("\xFF\xFE\n\x00"
                                                 "a\x00",
                                                 6)
                                   << "\r\na";
        QTest::newRow("ANSI LF CR") << QByteArray("a\n\r") << "a\r\n\r\n";
        QTest::newRow("CR LF kept") << QByteArray("\xEF\xBB\xBF"
                                                  "a\r\nb")
                                    << "a\r\nb";
        QTest::newRow("U+0000 inside") << QByteArray("\xEF\xBB\xBF"
                                                     "a\x00"
                                                     "b",
                                                     6)
                                       << QString::fromUtf16(u"a\0b", 3);
        // The capital K can only come from the page, which shows that bytes without a mark go
        // through it.
        QTest::newRow("no mark: ANSI") << QByteArray("k\xF3"
                                                     "d")
                                       << QString::fromUtf16(u"K\u00F3d");
        // Runs of control characters, shown as symbols: equal neighbours are one run.
        QTest::newRow("UTF-8 control runs")
            << QByteArray("\xEF\xBB\xBF\x01\x01\x02\xC2\x85\xC2\x85"
                          "a\xE2\x80\xA8\x01\n\x01")
            << QString::fromUtf16(u"\u0001\u0001\u0002\u0085\u0085a\u2028\u0001\r\n\u0001");
        QTest::newRow("ANSI control runs")
            << QByteArray("\x01\x81\x81x\x7F") << QString::fromUtf16(u"\u0001\u0081\u0081x\u007F");
        QTest::newRow("UTF-16 control runs") << QByteArray("\xFF\xFE\x01\x00\x01\x00\x85\x00", 8)
                                             << QString::fromUtf16(u"\u0001\u0001\u0085");
        // Characters that cost more to lay out: wide ones, and marks stacked past 30.
        QTest::newRow("UTF-8 wide and stacked")
            << ("\xEF\xBB\xBF\xE5\xA4\xA9"
                "a"
                + QByteArray("\xCC\x81").repeated(40) + "\xF0\xA0\x80\x80")
            << QString::fromUtf16(u"\u5929a") + QString(40, QChar(0x0301))
                   + QString::fromUtf16(u"\U00020000");
        // The same text as the row above in the other encoding: U+0301 is the bytes 01 03, and
        // U+20000 the pair D840 DC00.
        QTest::newRow("UTF-16 wide and stacked")
            << QByteArray("\xFF\xFE\x29\x59"
                          "a\x00",
                          6)
                   + QByteArray("\x01\x03", 2).repeated(40) + QByteArray("\x40\xD8\x00\xDC", 4)
            << QString::fromUtf16(u"\u5929a") + QString(40, QChar(0x0301))
                   + QString::fromUtf16(u"\U00020000");
        QTest::newRow("UTF-8 beyond the BMP") << QByteArray("\xEF\xBB\xBF\xF0\x9F\x98\x80\nb")
                                              << QString::fromUtf16(u"\U0001F600\r\nb");
        // Two of the mark's three bytes are no mark, so both are read as characters of the code
        // page.
        QTest::newRow("short of a mark")
            << QByteArray("\xEF\xBB") << QString::fromUtf16(u"\u00EF\u00BB");
    }

    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(
            Q(DecodeText(std::string_view(bytes.constData(), size_t(bytes.size())), FakeAnsi())),
            text);
    }

    // The cost read from the bytes is the cost of the text they decode to, up to its U+0000.
    // The quick check of strict UTF-8 takes what the decoder takes, also past a run of eight
    // ASCII bytes taken at once.
    void utf8Check_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << QByteArray() << true;
        // 18 bytes: two runs of eight and two bytes left to be taken one at a time.
        QTest::newRow("ASCII past eight") << QByteArray("Zlutoucky kun upel") << true;
        QTest::newRow("Czech") << QString::fromUtf8("Žluťoučký kůň").toUtf8() << true;
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << true;
        // U+10FFFF, the last code point there is. F4 90 80 80 below would be the one after it.
        QTest::newRow("highest") << QByteArray("\xF4\x8F\xBF\xBF") << true;
        // C0 AF would be U+002F in two bytes and E0 80 AF the same in three. F0 8F BF BF would be
        // U+FFFF in four, where three are enough.
        QTest::newRow("overlong two") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("overlong three") << QByteArray("\xE0\x80\xAF") << false;
        QTest::newRow("overlong four") << QByteArray("\xF0\x8F\xBF\xBF") << false;
        // ED A0 80 would be U+D800, a surrogate, which strict UTF-8 does not allow.
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
        QTest::newRow("cut") << QByteArray("abc\xC5") << false;
        QTest::newRow("lone continuation") << QByteArray("\x80") << false;
        QTest::newRow("bad third byte") << QByteArray("\xE2\x82(") << false;
        QTest::newRow("bad after eight ASCII") << QByteArray("12345678\xFF") << false;
        // The lead byte asks for three more and there are none, so the check has to look at the
        // length before it reads on.
        QTest::newRow("a lead of four at the end") << QByteArray("caf\xF3") << false;
        QTest::newRow("FE FF") << QByteArray("\xFE\xFF") << false;
    }

    // Read leniently, valid UTF-8 is what strict reading gives; each ill-formed byte is U+FFFD,
    // never a character the bytes did not hold.
    void utf8Check()
    {
        QFETCH(QByteArray, bytes);
        const std::string_view view(bytes.constData(), size_t(bytes.size()));
        QTEST(IsUtf8(view), "valid");
        // The quick check and the decoder must agree on every row, as a caller may go by either.
        QCOMPARE(Utf8ToUtf16(view).has_value(), IsUtf8(view));
        const UnicodeString lenient = Utf8ToUtf16Lenient(view);
        if (IsUtf8(view)) {
            QVERIFY(lenient == *Utf8ToUtf16(view));
        } else {
            QVERIFY(lenient.find(u'\uFFFD') != UnicodeString::npos);
            // None of the rows holds a zero byte, so a U+0000 here would have been made up from
            // the broken ones.
            QVERIFY(lenient.find(u'\0') == UnicodeString::npos);
        }
    }

    void measure_data() { decode_data(); }
    void measure()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const std::string_view raw(bytes.constData(), size_t(bytes.size()));
        const MemoCost measured = MeasureEncodedText(raw, FakeAnsi());
        // An empty text has three causes: no bytes, only a mark, or ill-formed UTF-8. A mark of
        // its own is at most 3 bytes, so "\xEF\xBB\xBF\xC0\xAF" with its 5 is taken as ill-formed.
        if (DetectEncoding(raw).encoding == TextEncoding::Utf8 && text.isEmpty()
            && bytes.size() > 3) {
            QVERIFY(measured.units > 0); // invalid: decodes to nothing, measured as it stands
            return;
        }
        // Both sides stop at a U+0000, so the rows that hold one need no case of their own.
        CompareCosts(measured, MeasureMemoText(U(text)));
    }

    // Decoded into what a pane's document holds, the text is DecodeText's with each line break
    // one LF, in exactly the room its cost tells; a U+0000 or ill-formed UTF-8 gives nothing.
    void shown_data() { decode_data(); }
    void shown()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const std::string_view raw(bytes.constData(), size_t(bytes.size()));
        const bool invalid = DetectEncoding(raw).encoding == TextEncoding::Utf8 && text.isEmpty()
                             && bytes.size() > 3;
        if (invalid || text.contains(QChar(0))) {
            // The room is ample here, so the refusal comes from the text and not from a buffer too
            // small.
            QVERIFY(!Shown(bytes, size_t(bytes.size()) + 16));
            return;
        }
        // The cost counts a break as CR LF, two units, while the document holds one: "a\r\nb\r\n"
        // costs 6 units and needs room for 4.
        const size_t room = ShownUnits(MeasureEncodedText(raw, FakeAnsi()));
        QCOMPARE(Shown(bytes, room), QString(text).replace(QStringLiteral("\r\n"), "\n"));
        // One unit less must be refused, not written past the end. Without the check for 0 the
        // subtraction would wrap to the largest size_t.
        if (room > 0)
            QVERIFY(!Shown(bytes, room - 1));
    }

    // Random texts of every kind of piece, in every encoding: the cost read from the bytes is
    // the one a unit-at-a-time walk gives for the text they decode to, and the text decoded for
    // a document is that text's, whichever piece comes where.
    void randomTextsMatchTheModel()
    {
        // The 29, 30 and 35 accents lie about the limit of 30 after a letter, and two such pieces
        // in a row go past it. A CR piece may meet an LF piece, so CR LF also arises across
        // pieces.
        const QList<QString> pieces{QStringLiteral("Kód znaku "),
                                    QString::fromUtf16(u"žluťoučký"),
                                    QStringLiteral("\r\n"),
                                    QStringLiteral("\r"),
                                    QStringLiteral("\n"),
                                    QStringLiteral("\t"),
                                    QString(QChar(0x01)),
                                    QString(QChar(0x85)),
                                    QString(QChar(0x0600)), // Prepend
                                    QString(29, QChar(0x0301)),
                                    QString(30, QChar(0x0301)),
                                    QString(35, QChar(0x0301)),
                                    QString(QChar(0x200D)),
                                    QString::fromUtf16(u"\U0001F468"),
                                    QString::fromUtf16(u"\U0001F1E8\U0001F1FF"),
                                    QString(QChar(0x1100)),
                                    QString(QChar(0xAC00)),
                                    QString(QChar(0x5929)),
                                    QString(QChar(0xD800)),
                                    QString(QChar(0x2029)),
                                    QString(QChar(0)),
                                    QStringLiteral("x")};
        // The seed is fixed and the standard defines what this generator gives, so a round that
        // fails will fail again in the next run.
        std::mt19937 random(20261216);
        for (int round = 0; round < 40000; ++round) {
            QString text;
            // From 0 to 11 pieces, so the empty text is tried as well.
            const int count = int(random() % 12);
            for (int k = 0; k < count; ++k)
                text += pieces[int(random() % pieces.size())];
            QByteArray bytes;
            switch (round % 4) {
            case 0: // UTF-8, sometimes with a byte that makes it ill-formed
                bytes = "\xEF\xBB\xBF" + text.toUtf8();
                // One in eight. The byte goes anywhere from just after the mark to the very end:
                // with n bytes, 3 + (0 to n - 3). The mark stays whole, so the text is still taken
                // for UTF-8.
                if (random() % 8 == 0)
                    bytes.insert(int(3 + random() % (bytes.size() - 2)), '\xC3');
                break;
            case 1:
            case 2: {
                // The remainder 1 gives little endian and 2 big endian. Units are written as they
                // are, so a lone surrogate stays in the bytes.
                const bool big = round % 4 == 2;
                bytes = big ? "\xFE\xFF" : "\xFF\xFE";
                for (QChar c : text) {
                    const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
                    bytes += big ? high : low;
                    bytes += big ? low : high;
                }
                break;
            }
            // Keeping the low byte turns U+5929 into 0x29. The text is no longer the one put
            // together, which does no harm, as what is expected comes from DecodeText.
            default: // a code page: any byte
                for (int k = 0; k < text.size(); ++k)
                    bytes += char(text[k].unicode() & 0xFF);
                break;
            }
            const std::string_view raw(bytes.constData(), size_t(bytes.size()));
            const UnicodeString decoded = DecodeText(raw, FakeAnsi());
            // Without a U+0000, find gives npos and substr takes the whole text.
            const UnicodeString whole = decoded.substr(0, decoded.find(u'\0'));
            // Only UTF-8 can be ill-formed. A text of just U+0000 decodes to one unit, not to
            // none, so it still counts as valid.
            const bool valid = !(round % 4 == 0 && decoded.empty() && bytes.size() > 3);
            // Ill-formed bytes are measured as they stand while their decoded text is empty, so
            // the two costs would not agree.
            if (valid)
                CompareCosts(MeasureEncodedText(raw, FakeAnsi()), MeasureEachUnit(whole));
            // Holds for ill-formed rounds too, where both measure an empty text. The decoded text
            // has its breaks as CR LF, so a file's way of counting lines and a pane's give the
            // same.
            CompareCosts(MeasureMemoText(whole), MeasureEachUnit(whole));
            const std::optional<QString> shown = Shown(bytes, size_t(bytes.size()) + 16);
            // The sizes differ only when a U+0000 cut the text, the other reason to refuse it.
            QCOMPARE(shown.has_value(), valid && whole.size() == decoded.size());
            if (shown)
                QCOMPARE(*shown, Q(whole).replace(QStringLiteral("\r\n"), "\n"));
        }
    }
};

QTEST_APPLESS_MAIN(TestTextDecode)
#include "tst_textdecode.moc"
