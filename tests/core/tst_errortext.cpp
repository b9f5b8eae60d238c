/*
 * Checks the wording shown for errors and the sentence that announces new text in a pane. Qt Test
 * runs the private slots in turn and calls one ending in _data before its namesake, so that its
 * rows feed that test. QFETCH looks a value up by column name and type, so the addColumn calls,
 * the order of values in the rows and the QFETCH lines have to change together. The slots share no
 * state, and their order doesn't matter.
 */
#include "ErrorText.h"
#include "Exceptions.h"
#include "PaneNews.h"

#include "TestText.h"

#include <QtTest>
#include <stdexcept>

class TestErrorText : public QObject
{
    Q_OBJECT

private slots:
    void fullStopRule_data()
    {
        // The rows pin a rule on the code of the last character: above U+002E, the full stop
        // itself, a stop is added; at or below it the text stays as it is. So '?' (U+003F) gains a
        // stop, while '!' (U+0021) and ')' (U+0029) don't.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "File not found"
                                << "File not found.";
        QTest::newRow("digit") << "Error 5"
                               << "Error 5.";
        QTest::newRow("colon") << "Reason:"
                               << "Reason:.";
        QTest::newRow("question mark") << "Why?"
                                       << "Why?.";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("comma") << "a,"
                               << "a,";
        QTest::newRow("hyphen") << "a-"
                                << "a-";
        QTest::newRow("closing parenthesis") << "(a)"
                                             << "(a)";
        QTest::newRow("closing quote") << "Cannot open file \"x\""
                                       << "Cannot open file \"x\"";
        QTest::newRow("exclamation mark") << "Stop!"
                                          << "Stop!";
        QTest::newRow("blank") << "a "
                               << "a ";
        // U+002F is the first code past the full stop, so this row and "full stop" fix the
        // boundary from both sides.
        QTest::newRow("slash, just above") << "a/"
                                           << "a/.";
        QTest::newRow("non-ASCII letter") << QString::fromUtf8("kód") << QString::fromUtf8("kód.");
        // With no last character to judge, the text stays empty instead of becoming a lone stop.
        QTest::newRow("empty") << ""
                               << "";
    }

    void fullStopRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(Q(ErrorBoxText(Exception(U(message)))), shown);
    }

    void innermostNonEmptyMessage()
    {
        // throw_with_nested stores the exception being handled, so each call has to sit inside a
        // catch block. The chain caught here runs "outer", then an empty message, then
        // "Innermost": the deepest text wins, even past the empty one in between.
        try {
            try {
                try {
                    throw Exception(u"Innermost");
                } catch (...) {
                    std::throw_with_nested(Exception(u""));
                }
            } catch (...) {
                std::throw_with_nested(std::runtime_error("outer"));
            }
        } catch (const std::exception &e) {
            QCOMPARE(Q(ErrorBoxText(e)), QStringLiteral("Innermost."));
        }

        // An empty innermost message falls back to the next one out.
        try {
            try {
                throw Exception(u"");
            } catch (...) {
                std::throw_with_nested(Exception(u"Middle"));
            }
        } catch (const std::exception &e) {
            QCOMPARE(Q(ErrorBoxText(e)), QStringLiteral("Middle."));
        }
    }

    void foreignExceptionsShowWhat()
    {
        QCOMPARE(Q(ErrorBoxText(std::runtime_error("plain"))), QStringLiteral("plain."));
        // The standard leaves what() of these types to the implementation, so a fixed text is
        // expected. The second type derives from the first and has to share its text.
        QCOMPARE(Q(ErrorBoxText(std::bad_alloc())), QStringLiteral("Out of memory."));
        QCOMPARE(Q(ErrorBoxText(std::bad_array_new_length())), QStringLiteral("Out of memory."));
    }

    void applicationError_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        // The address is expected as 16 upper-case hexadecimal digits, padded with zeros: 0xABCDE
        // becomes 00000000000ABCDE.
        const QString head =
            QStringLiteral("Exception EReadError in module ascii-tabulka at 00000000000ABCDE.\n");
        QTest::newRow("plain") << "Not found" << head + "Not found.\n";
        QTest::newRow("full stop") << "Not found." << head + "Not found.\n";
        // Unlike the error box, which leaves a closing quote alone, this text puts a stop after
        // it.
        QTest::newRow("quote gets one") << "File \"x\"" << head + "File \"x\".\n";
        QTest::newRow("empty") << "" << head + "\n";
    }

    void applicationError()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        const EReadError e(U(message));
        QCOMPARE(QString::fromStdString(ExceptionClassName(e)), QStringLiteral("EReadError"));
        QCOMPARE(Q(ApplicationErrorText(ExceptionClassName(e), u"ascii-tabulka",
                                        reinterpret_cast<const void *>(0xABCDE), U(message))),
                 text);
    }

    // What screen readers hear when the program fills a pane: Czech counts of lines.
    void paneNews_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("news");
        // Czech has three forms here: řádek for 1, řádky for 2 to 4, řádků from 5 up. The rows
        // with 4 and 5 lines sit on either side of the last change.
        QTest::newRow("the table") << QString::fromUtf8("Tabulka znaků") << 32
                                   << QString::fromUtf8("Pole Tabulka znaků: nový text, 32 řádků.");
        QTest::newRow("one") << "Úvod" << 1 << QString::fromUtf8("Pole Úvod: nový text, 1 řádek.");
        QTest::newRow("two to four")
            << "Úvod" << 4 << QString::fromUtf8("Pole Úvod: nový text, 4 řádky.");
        QTest::newRow("five") << "Úvod" << 5 << QString::fromUtf8("Pole Úvod: nový text, 5 řádků.");
        QTest::newRow("emptied") << "Úvod" << 0 << QString::fromUtf8("Pole Úvod: bez textu.");
        // Without a name, the space before the colon goes too.
        QTest::newRow("no name") << "" << 2 << QString::fromUtf8("Pole: nový text, 2 řádky.");
    }

    void paneNews()
    {
        QFETCH(QString, name);
        QFETCH(int, lines);
        // QTEST fetches the "news" column itself, so it needs no QFETCH.
        QTEST(QString::fromStdU16String(PaneNews(name.toStdU16String(), lines)), "news");
    }
};

// This main creates no QCoreApplication, so tests here can't rely on an event loop.
QTEST_APPLESS_MAIN(TestErrorText)
#include "tst_errortext.moc"
