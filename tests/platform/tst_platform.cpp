/*
 * Checks the form loader, the memo pane, file reading, text decoding and the reporting of errors
 * against outcomes written into the tests or taken from Qt and iconv. Most tests make a form, fill
 * it from a text description, drive it through its published components or the QPlainTextEdit
 * named "Memo" in its window, and compare what comes out. Qt Test calls init and cleanup around
 * every test and data row, so each starts with a TApplication of its own, which two tests drop
 * early. Tests that write files first make a temporary folder the working directory, because they
 * then read by bare name.
 */
#include "Application.h"
#include "Button.h"
#include "ErrorBoxAnswerer.h"
#include "Exceptions.h"
#include "Form.h"
#include "FormLoading.h"
#include "FormReader.h"
#include "Memo.h"
#include "MemoDocument.h"
#include "MemoForm.h"
#include "MemoText.h"
#include "ProgramStart.h"
#include "QtBridge.h"
#include "TestText.h"
#include "TextFile.h"
#include "Timer.h"

#include <QBuffer>
#include <QIcon>
#include <QImageWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <cstring>
#include <iconv.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A form whose descriptions the tests write themselves, with a button, a timer and handlers.
class TTestForm : public TForm
{
public:
    using TForm::TForm;
    // Has to equal the class on a description's first line: one that opens with "object G: TOther"
    // is refused.
    std::string ClassName() const override { return "TTestForm"; }
    // Every published field must find its component in the description, so one that lacks Button
    // or Timer fails to load.
    PUBLISHED(TButton, Button);
    PUBLISHED(TTimer, Timer);
    // Makes the method known by name, so that a line such as "OnTimer = Tick" can find it, and
    // declares it for the definition below. A name not listed this way, such as Tock, is refused
    // by the loader.
    PUBLISHED_HANDLER(Tick);
    PUBLISHED_HANDLER(Fail);
    PUBLISHED_HANDLER(FailAlloc);
    // Only grows, so a test tells that the timer ran by comparing two readings.
    int ticks = 0;
};

void TTestForm::Tick(TObject *)
{
    ++ticks;
}

void TTestForm::Fail(TObject *)
{
    // The text has no full stop; the error box is expected to add it and show "Click fails."
    throw Exception(u"Click fails");
}

void TTestForm::FailAlloc(TObject *)
{
    // Thrown by hand, so the out-of-memory path runs without memory really running out.
    throw std::bad_alloc();
}

// The components TTestForm needs, after the given lines.
std::string TestForm(const std::string &lines)
{
    return "object F: TTestForm\n" + lines
           + "  object Button: TButton\n  end\n  object Timer: TTimer\n  end\nend\n";
}

const std::string kMemoForm = MemoFormDescription(300, 200, 200, 100);

} // namespace

// Qt Test finds the private slots through the meta-object. A slot whose name ends in _data fills
// the table for the test named before it, which then runs once for each row.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    // As the program does at start (RunProgram), so that reads can tell an open writer.
    void initTestCase() { AllowReadLeases(); }
    void init() { m_app = std::make_unique<TApplication>(); }
    // Resetting a pointer that is already null does nothing, so a test may drop the application
    // itself.
    void cleanup() { m_app.reset(); }

    // The rows pin the rule together: take what follows the last slash, cut it at the first dot,
    // keep the first letter as it is and make the rest lower case. So "/opt/CODES.EXE" gives
    // "CODES", then "Codes".
    void title_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("this program") << "/usr/bin/ascii-tabulka"
                                      << "ascii-tabulka";
        QTest::newRow("upper case") << "/opt/CODES.EXE"
                                    << "Codes";
        QTest::newRow("first dot cuts") << "/opt/codes.new.exe"
                                        << "codes";
        // The folder has to go before the dot is looked for; cutting the whole path first would
        // leave "/opt/v1".
        QTest::newRow("dot in a folder") << "/opt/v1.2/Tabulka"
                                         << "Tabulka";
        // Lowering has to reach beyond ASCII: Á becomes á, while the leading Ď stays a capital.
        QTest::newRow("Czech letters")
            << QString::fromUtf8("/x/ĎÁBEL.bin") << QString::fromUtf8("Ďábel");
        QTest::newRow("bare name") << "Prog"
                                   << "Prog";
        // A name that starts with its dot has nothing before the cut, so the title is empty and
        // nothing takes its place.
        QTest::newRow("dot first") << "/x/.hidden"
                                   << "";
    }

    void title()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(Q(TApplication::TitleFromPath(U(path))), title);
    }

    // Each row pairs a faulty description with the whole message, including its line number
    // counted from 1. Several rows also leave out a component, but their own fault comes on an
    // earlier step and is the one reported.
    void loaderRejects_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown property")
            << "object F: TTestForm\n  object Button: TButton\n    Colour = 1\n  end\nend"
            << "Form description, line 3: Error reading Button.Colour: Property Colour does not "
               "exist";
        QTest::newRow("unknown class")
            << "object F: TTestForm\n  object Grid: TStringGrid\n  end\nend"
            << "Form description, line 2: Class TStringGrid not found";
        QTest::newRow("unknown handler")
            << "object F: TTestForm\n  object Timer: TTimer\n    OnTimer = Tock\n  end\nend"
            << "Form description, line 3: Error reading Timer.OnTimer: Invalid property value (the "
               "form has no handler Tock)";
        QTest::newRow("wrong value kind") << "object F: TTestForm\n  Caption = 5\nend"
                                          << "Form description, line 2: Error reading F.Caption: "
                                             "Invalid property value (a string "
                                             "was expected)";
        // The real Button and Timer follow, so the misspelled name is the only fault.
        QTest::newRow("misspelled component")
            << QString::fromStdString(TestForm("  object Buton: TButton\n  end\n"))
            << "Form description, line 2: Error reading Buton: TTestForm has no field Buton";
        QTest::newRow("field left unbound")
            << "object F: TTestForm\n  object Button: TButton\n  end\nend"
            << "Form description, line 1: Error reading F: the description has no component Timer";
        // TMemo is a class the loader knows, unlike TStringGrid above, so the refusal comes from
        // comparing it with the field's class.
        QTest::newRow("field of another class")
            << "object F: TTestForm\n  object Button: TMemo\n  end\nend"
            << "Form description, line 2: Error reading Button: its class TMemo is not the "
               "field's, "
               "TButton";
        QTest::newRow("one name twice")
            << QString::fromStdString(TestForm("  object Timer: TTimer\n  end\n"))
            << "Form description, line 6: Error reading Timer: a component named Timer already "
               "exists";
        QTest::newRow("another form's description")
            << "object G: TOther\nend"
            << "Form description, line 1: The form description is for TOther, not TTestForm";
    }

    // A slip in a field's name, two fields under one, is refused where the fields are made.
    void oneNameTwiceInTheClass()
    {
        // The fields are written out instead of using PUBLISHED, so that the name given as a
        // string can differ from the member's.
        class TSlipForm : public TForm
        {
        public:
            using TForm::TForm;
            std::string ClassName() const override { return "TSlipForm"; }
            TPublished<TMemo> Memo1{this, "Memo1", "TMemo"};
            TPublished<TMemo> Memo2{this, "Memo1", "TMemo"};
        };
        try {
            // Members are built in order, so Memo1 takes the name and Memo2 throws inside the
            // constructor, before a description is involved.
            TSlipForm form(nullptr);
            QFAIL("made");
        } catch (const EReadError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), "TSlipForm has two fields named Memo1");
        }
    }

    void loaderRejects()
    {
        QFETCH(QString, description);
        QFETCH(QString, message);
        // A new form for each row, since a failed read may already have made some of the
        // components.
        TTestForm form(nullptr);
        QCOMPARE(ReadFormError(&form, description.toStdString()), message);
    }

    // A component destroyed on its own leaves its owner, which then destroys only the rest.
    void componentDeletedBeforeItsOwner()
    {
        auto form = std::make_unique<TMemoForm>(nullptr);
        ReadForm(form.get(), kMemoForm);
        // The form given to the constructor becomes the owner and destroys the button, so the test
        // must not delete it.
        auto *button = new TButton(form.get());
        QCOMPARE(form->Components(), (std::vector<TComponent *>{form->Memo, button}));
        delete form->Memo;
        QCOMPARE(form->Components(), std::vector<TComponent *>{button});
        // Deleting the component has to take its Qt widget out of the window too.
        QVERIFY(!form->Window()->findChild<QPlainTextEdit *>("Memo"));
        form.reset(); // no use after free under AddressSanitizer
    }

    // Without an application object, a handler's exception goes on to whoever raised the event.
    void handlerExceptionWithoutApplication()
    {
        // init has already made an application, which would otherwise be there when the handler
        // throws.
        m_app.reset();
        TTestForm form(nullptr);
        ReadForm(&form, TestForm("  OnCreate = Fail\n"));
        // Reading the form only connects OnCreate; DoCreate raises the event, so the exception has
        // to come out of this call.
        QVERIFY_THROWS_EXCEPTION(Exception, form.DoCreate());
    }

    // A window icon read from its .ico bytes comes out pixel for pixel: rows in order, colours
    // and alpha in their channels.
    void iconReadsPixelForPixel()
    {
        // Width and height differ, so swapped axes or reversed rows would show. Pixel i sits in
        // column i % 3 of row i / 3: i = 4 is the second pixel of the second row.
        QImage image(3, 2, QImage::Format_ARGB32);
        // Pure red and pure blue reveal swapped channels, and the alpha values 128 and 0 reveal a
        // lost or inverted alpha.
        const QColor colours[] = {QColor(255, 0, 0),     QColor(0, 255, 0, 128), QColor(0, 0, 255),
                                  QColor(10, 20, 30, 0), QColor(200, 100, 50),   Qt::white};
        for (int i = 0; i < 6; ++i)
            image.setPixelColor(i % 3, i / 3, colours[i]);
        QByteArray ico;
        QBuffer buffer(&ico);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(QImageWriter(&buffer, "ico").write(image));
        const QIcon icon = IconFromIco(ico.toStdString());
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(3, 2)});
        // A pixmap may keep its colours premultiplied by alpha, so they are turned back before
        // comparing. The half-transparent green survives this: 255 becomes 128 and returns as 255.
        const QImage read =
            icon.pixmap(QSize(3, 2)).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int i = 0; i < 6; ++i) {
            if (colours[i].alpha() != 0) // a transparent pixel's colour does not matter
                QCOMPARE(read.pixelColor(i % 3, i / 3), colours[i]);
            else
                QCOMPARE(read.pixelColor(i % 3, i / 3).alpha(), 0);
        }
    }

    void memoKeepsItsTextExactly()
    {
        TMemoForm form(nullptr);
        ReadForm(&form, kMemoForm);
        TMemo &memo = *form.Memo;

        memo.SetText(u"a\nb\rc\u0001\r\nd");
        QCOMPARE(Q(memo.Text()), QStringLiteral("a\nb\rc\u0001\r\nd"));
        // Only the pair \r\n ends a line here. The lone \n, the lone \r and the control character
        // stay inside the first line.
        QCOMPARE(memo.Lines()->Count(), 2);
        QCOMPARE(Q(memo.Lines()->Strings(0)), QStringLiteral("a\nb\rc\u0001"));

        // A line added to text without a closing break starts a line of its own.
        memo.Lines()->Add(u"e");
        // Add closes the unfinished "d" with \r\n before putting "e" and its own break after it.
        // That last break opens no further line, so the count is 3.
        QCOMPARE(Q(memo.Text()), QStringLiteral("a\nb\rc\u0001\r\nd\r\ne\r\n"));
        QCOMPARE(memo.Lines()->Count(), 3);

        // The length is given because a plain literal would end at the zero: 6 letters, the zero
        // and 5 more letters make 12.
        memo.SetText(UnicodeString(u"before\0after", 12));
        QCOMPARE(Q(memo.Text()), QStringLiteral("before"));

        auto *edit = form.Window()->findChild<QPlainTextEdit *>("Memo");
        QVERIFY(edit);
        memo.SetText(u"x\ny\r\nz");
        QCOMPARE(edit->document()->blockCount(), 2);
        // The pane shows the lone \n as the symbol U+25AF, while the \n in this expected string is
        // the boundary between its two blocks. The text the memo returns is therefore not the text
        // on the screen.
        QCOMPARE(edit->toPlainText(), QString::fromUtf16(u"x\u25AFy\nz"));
    }

    void memoFollowsTheUser()
    {
        TMemoForm form(nullptr);
        ReadForm(&form, kMemoForm);
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(form.Window()));
        auto *edit = form.Window()->findChild<QPlainTextEdit *>("Memo");
        TMemo &memo = *form.Memo;

        // The text ends in a break, so the caret at the end stands on an empty second line, below
        // a line that holds a lone \n.
        memo.SetText(u"10\t\n\t\r\n");
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, "ab");
        QTest::keyClick(edit, Qt::Key_Return);
        // Shift+Enter has to give \r\n like Enter, not the U+2028 Qt's own editor would put in.
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(edit, "c");
        QCOMPARE(Q(memo.Text()), QStringLiteral("10\t\n\t\r\nab\r\n\r\nc"));

        // Deleting across breaks removes both of their code units.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Backspace);
        // The first Backspace took the "c" and the next two a whole \r\n each; the lone \n further
        // up is untouched.
        QCOMPARE(Q(memo.Text()), QStringLiteral("10\t\n\t\r\nab"));

        edit->selectAll();
        QTest::keyClicks(edit, "new");
        // Typing over everything must also drop the lone \n and the tabs that were there, leaving
        // just the three letters.
        QCOMPARE(Q(memo.Text()), QStringLiteral("new"));
    }

    void handlerExceptionIsShownAndTheTimerGoesOn()
    {
        TTestForm form(nullptr);
        ReadForm(&form,
                 "object F: TTestForm\n"
                 "  object Button: TButton\n    OnClick = Fail\n  end\n"
                 "  object Timer: TTimer\n    Interval = 20\n    OnTimer = Tick\n  end\nend");
        // Has to exist before the click, because Click does not return until the box has been
        // closed.
        ErrorBoxAnswerer answerer;
        // Stays -1 if no box appears or the wait below fails, since a failed check leaves only the
        // lambda; the last check of the test then catches it.
        int ticksWhileOpen = -1;
        answerer.onShown = [&] {
            const int before = form.ticks;
            // The box's own loop keeps the timer going.
            QTRY_VERIFY_WITH_TIMEOUT(form.ticks > before, 5000);
            ticksWhileOpen = form.ticks - before;
        };
        form.Button->Click();
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Click fails.")});
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("tst_platform")});
        QCOMPARE(answerer.icons.value(0), QMessageBox::Critical);
        QVERIFY(ticksWhileOpen > 0);
    }

    void escapedExceptionEndsTheProgramWithCodeOne()
    {
        m_app.reset(); // RunProgram makes its own
        ErrorBoxAnswerer answerer;
        char name[] = "tst_platform";
        char *argv[] = {name, nullptr};
        // The exception comes from the start function itself, not from an event handler, so it
        // reaches RunProgram, which shows the box and returns 1.
        const int code =
            RunProgram(1, argv, [] { throw EOutOfResources("Not enough timers available"); });
        QCOMPARE(code, 1);
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Application Error")});
        const QString text = answerer.texts.value(0);
        // The address after "at" changes from run to run, so only the beginning and the end of the
        // message are compared.
        QVERIFY2(
            text.startsWith(QStringLiteral("Exception EOutOfResources in module tst_platform at ")),
            qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral(".\nNot enough timers available.\n")),
                 qPrintable(text));
    }

    void windows1250AgainstIconv()
    {
        iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1250");
        // iconv_open reports failure as -1, not as null.
        QVERIFY(cd != iconv_t(-1));
        // An int counter, because a char could never reach 256 and the loop would not end.
        for (int byte = 0; byte < 256; ++byte) {
            char in = char(byte);
            char16_t out = 0;
            char *inPtr = &in;
            char *outPtr = reinterpret_cast<char *>(&out);
            size_t inLeft = 1, outLeft = 2;
            // Puts the converter back in its initial state, so a byte that failed cannot affect
            // the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // The five bytes the code page leaves undefined pass through as C1 code points.
            const bool defined = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1);
            const char16_t expected = defined ? out : char16_t(byte);
            // Checks iconv itself first: if it differed on which bytes are undefined, the test
            // would stop here instead of blaming the table.
            QCOMPARE(defined,
                     byte != 0x81 && byte != 0x83 && byte != 0x88 && byte != 0x90 && byte != 0x98);
            // For example 0x8A has to give U+0160, while the undefined 0x81 has to give U+0081.
            QCOMPARE(SystemAnsiCodePage()[size_t(byte)], expected);
        }
        iconv_close(cd);
    }

    void textBeyondCapacityIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("too many lines") << "lines";
        QTest::newRow("1 TiB, sparse") << "sparse";
        QTest::newRow("a byte over the largest size") << "size";
    }

    // Refused with the pane's own message and an empty pane; files over the largest size are
    // refused before they are read, so the sparse ones cost nothing.
    void textBeyondCapacityIsRefused()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        QFile file("doc.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One line feed more than the budget pays for: with a budget of 1000 and a cost of 100 a
        // line it would write 11.
        if (kind == "lines")
            file.write(QByteArray(int(MemoBudget / MemoLineCost) + 1, '\n'));
        else
            QVERIFY(file.resize(kind == "sparse" ? qint64(1) << 40 : qint64(MemoMaxFileBytes) + 1));
        file.close();
        TMemoForm form(nullptr);
        ReadForm(&form, kMemoForm);
        form.Memo->SetText(u"");
        try {
            form.Memo->Lines()->LoadFromFile(u"doc.txt");
            // Reached only if the load returns normally; QFAIL then leaves the test without
            // throwing.
            QFAIL("loaded");
        } catch (const EInvalidOperation &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Text exceeds memo capacity"));
        }
        QVERIFY(form.Memo->Text().empty());
        QCOMPARE(form.Window()->findChild<QPlainTextEdit *>("Memo")->toPlainText(), QString());
    }

    void fileGoesInAsItsTextWould_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString prose = QString::fromUtf16(u"Kód\r\nznaku\rje\n\npořadí\n");
        // The two byte orders differ only in which half goes first: ř, U+0159, is 59 01 in the
        // first and 01 59 in the second.
        QByteArray utf16le("\xFF\xFE"), utf16be("\xFE\xFF");
        for (QChar c : prose) {
            utf16le += char(c.unicode() & 0xFF);
            utf16le += char(c.unicode() >> 8);
            utf16be += char(c.unicode() >> 8);
            utf16be += char(c.unicode() & 0xFF);
        }
        QTest::newRow("UTF-8, every kind of line break") << "\xEF\xBB\xBF" + prose.toUtf8();
        QTest::newRow("UTF-16 LE") << utf16le;
        QTest::newRow("UTF-16 BE") << utf16be;
        // There is no byte order mark. The literal is split after \xF3 and \xF8 because the "d"
        // and "a" that follow are hexadecimal digits and would be read as part of the escape.
        QTest::newRow("Windows-1250") << QByteArray("K\xF3"
                                                    "d\r\nznaku\rje\n\npo\xF8"
                                                    "ad\xED\n");
        QTest::newRow("control characters") << QByteArray("\xEF\xBB\xBF"
                                                          "a\x01\x01"
                                                          "b\tc\x7F\r\n\x1B");
        // CC 81 is U+0301, a combining acute accent, and thirty of them follow the x.
        QTest::newRow("marks stacked past 30")
            << "\xEF\xBB\xBF\xD8\x80x" + QByteArray("\xCC\x81").repeated(30);
        // The length of 8 carries the text past its zero: 3 bytes of mark, "ab", the zero and
        // "cd".
        QTest::newRow("U+0000 cuts it") << QByteArray("\xEF\xBB\xBF"
                                                      "ab\0cd",
                                                      8);
        // C3 opens a two-byte sequence, but "(" cannot continue one.
        QTest::newRow("ill-formed UTF-8") << QByteArray("\xEF\xBB\xBF"
                                                        "ok\xC3(");
        QTest::newRow("empty") << QByteArray();
    }

    // Whichever way a file's text goes in, the pane holds and shows what setting the text it
    // decodes to gives.
    void fileGoesInAsItsTextWould()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        QFile file("doc.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // One form loads the file and the other is given the decoded text, so every later check
        // compares the two routes.
        TMemoForm loaded(nullptr), set(nullptr);
        ReadForm(&loaded, kMemoForm);
        ReadForm(&set, kMemoForm);
        loaded.Memo->Lines()->LoadFromFile(u"doc.txt");
        set.Memo->SetText(DecodeText(std::string_view(bytes.constData(), size_t(bytes.size())),
                                     SystemAnsiCodePage()));
        QCOMPARE(Q(loaded.Memo->Text()), Q(set.Memo->Text()));
        QCOMPARE(loaded.Memo->Lines()->Count(), set.Memo->Lines()->Count());
        const auto *shown = loaded.Window()->findChild<QPlainTextEdit *>("Memo");
        const auto *expected = set.Window()->findChild<QPlainTextEdit *>("Memo");
        // The stored text can agree while the display does not, so the visible text and the hidden
        // runs are compared as well.
        QCOMPARE(shown->toPlainText(), expected->toPlainText());
        QCOMPARE(MeasureMemoDocument(*shown->document(), true).hiddenRuns,
                 MeasureMemoDocument(*expected->document(), true).hiddenRuns);
        QCOMPARE(shown->textCursor().position(), 0);
    }

    // The panes find Qt's tooltips by the name of Qt's private class for them.
    void qtTooltipIsAQTipLabel()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QToolTip::showText(window.mapToGlobal(QPoint(20, 20)), QStringLiteral("tip"), &window);
        // A tooltip is a window of its own, so it is looked for among the top-level widgets and
        // not among the window's children.
        const QWidgetList windows = QApplication::topLevelWidgets();
        QVERIFY(std::any_of(windows.begin(), windows.end(), [](const QWidget *tip) {
            return tip->inherits("QTipLabel") && tip->isVisible();
        }));
        QToolTip::hideText();
    }

    void onlyTextBeforeNulHasToFit()
    {
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        QFile file("doc.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The mark, "a" and a zero come first, then enough line feeds to be refused by themselves.
        // The load passes only if the text is cut at the zero before its lines are counted.
        file.write(QByteArray("\xEF\xBB\xBF"
                              "a\0",
                              6)
                   + QByteArray(int(MemoBudget / MemoLineCost) + 1, '\n'));
        file.close();
        TMemoForm form(nullptr);
        ReadForm(&form, kMemoForm);
        form.Memo->Lines()->LoadFromFile(u"doc.txt");
        QVERIFY(form.Memo->Text() == u"a");
    }

    // A regular file that never ends is read only up to the limit.
    void endlessFileStopsAtTheLimit()
    {
        if (!QFile::exists("/proc/self/pagemap"))
            QSKIP("no /proc/self/pagemap here");
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(QFile::link("/proc/self/pagemap", "doc.txt"));
        // Reading past the limit gives no value instead of an exception; exceptions are for files
        // that cannot be opened.
        QVERIFY(!ReadTextFile(u"doc.txt", 1 << 20));
        QVERIFY(ReadTextFile(u"doc.txt", 0) == std::nullopt);
    }

    // A file that reports no size but ends is read whole, however far beyond its first block:
    // the memory map of this process, with a line for each of its many mappings.
    void fileBeyondItsSizeIsReadWhole()
    {
        QFile maps(QStringLiteral("/proc/self/smaps"));
        // The file is read to learn its length, since files in /proc report a size of zero.
        if (!maps.open(QIODevice::ReadOnly) || maps.readAll().size() < (1 << 17))
            QSKIP("no /proc/self/smaps of over 128 KiB here");
        const std::optional<std::string> read = ReadTextFile(u"/proc/self/smaps", 1 << 26);
        QVERIFY(read);
        // Not compared with the length read above, because the mappings can change between the two
        // reads.
        QVERIFY(read->size() > (1 << 17));
        QVERIFY(read->back() == '\n');
        QVERIFY(read->find("VmFlags:") != std::string::npos);
        // A zero here would mean that part of the buffer was counted as text without having been
        // filled.
        QVERIFY(read->find('\0') == std::string::npos);
    }

    // A line far beyond word wrapping's reach is wrapped anywhere, and the next text that has
    // none goes back to word boundaries.
    void longLinesWrapAnywhere()
    {
        TMemoForm form(nullptr);
        ReadForm(&form, kMemoForm);
        auto *pane = form.Window()->findChild<QPlainTextEdit *>("Memo");
        form.Memo->SetText(UnicodeString(MemoWordWrapLimit + 1, u'x'));
        QCOMPARE(pane->wordWrapMode(), QTextOption::WrapAnywhere);
        form.Memo->SetText(u"short\r\nlines");
        QCOMPARE(pane->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        pane->moveCursor(QTextCursor::End);
        // The last line already holds "lines", so these characters take it to five beyond the
        // limit. The wrapping mode has to follow edits as well as SetText.
        pane->insertPlainText(QString(int(MemoWordWrapLimit), 'y')); // typed or pasted
        QCOMPARE(pane->wordWrapMode(), QTextOption::WrapAnywhere);
    }

    void outOfMemoryIsSaidPlainly()
    {
        TTestForm form(nullptr);
        ReadForm(&form, "object F: TTestForm\n  object Button: TButton\n    OnClick = FailAlloc\n"
                        "  end\n  object Timer: TTimer\n  end\nend");
        ErrorBoxAnswerer answerer;
        form.Button->Click();
        // The box uses its own wording for this exception, not the text from what().
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Out of memory.")});
    }

    // The kind decides what the test puts at doc.txt, and the reason is the end of the expected
    // message.
    void readFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing"
                                 << "No such file or directory";
        QTest::newRow("directory") << "directory"
                                   << "Is a directory";
        QTest::newRow("FIFO") << "fifo"
                              << "It is not a regular file";
        QTest::newRow("device") << "device"
                                << "It is not a regular file";
        // Opening a socket's file fails by itself, yet the message has to name the kind of file
        // and not that failure.
        QTest::newRow("socket, which cannot be opened") << "socket"
                                                        << "It is not a regular file";
        QTest::newRow("locked for writing") << "locked"
                                            << "The file is held open by another program";
        QTest::newRow("open for writing, no lock") << "writer"
                                                   << "The file is held open by another program";
        QTest::newRow("working directory removed") << "removed"
                                                   << "No such file or directory";
    }

    void readFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        // Taken while the folder still exists, as one row removes it. The message gives the full
        // path, with symbolic links resolved.
        const QString folder = QDir::current().canonicalPath();
        QProcess holder;
        if (kind == "directory")
            QVERIFY(QDir().mkdir("doc.txt"));
        // An ordinary open of a FIFO waits for a writer, and none ever comes here, so a reader
        // that opened it that way would hang.
        if (kind == "fifo")
            QCOMPARE(::mkfifo("doc.txt", 0600), 0);
        if (kind == "device")
            QVERIFY(QFile::link("/dev/zero", "doc.txt"));
        const int socket = kind == "socket" ? ::socket(AF_UNIX, SOCK_STREAM, 0) : -1;
        // A failed check returns from the test early, and the guard closes the socket on that path
        // too.
        const auto closeSocket = qScopeGuard([socket] {
            if (socket >= 0)
                ::close(socket);
        });
        if (kind == "socket") {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The bare name fits the small fixed array, which a long temporary path might not;
            // bind then creates the file in the working directory.
            std::strcpy(address.sun_path, "doc.txt");
            QCOMPARE(::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        }
        if (kind == "locked" || kind == "writer") {
            QFile file("doc.txt");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
            file.close();
            // One command takes a lock; the other only holds the file open for appending. There,
            // exec puts sleep in the shell's place, so killing the process also closes the open
            // file.
            if (kind == "locked")
                holder.start("flock", {"-x", "doc.txt", "sh", "-c", "echo held; sleep 30"});
            else
                holder.start("sh", {"-c", "exec 3>>doc.txt; echo held; exec sleep 30"});
            // The word "held" is printed only once the lock or the open file is in place, so the
            // read below cannot come too early.
            QVERIFY(holder.waitForReadyRead(5000));
        }
        if (kind == "removed")
            QVERIFY(QDir().rmdir(folder));
        try {
            ReadTextFile(u"doc.txt", 1 << 20);
            QFAIL("read");
        } catch (const EFOpenError &e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Cannot open file \"%1/doc.txt\". %2").arg(folder, reason));
        }
        holder.kill();
        // Waits for the process to be gone, since its open file counts as held until then.
        holder.waitForFinished();
        // Once the other program has let go, the file reads.
        if (kind == "writer")
            QCOMPARE(ReadTextFile(u"doc.txt", 1 << 20).value_or(""), std::string("x"));
        // Leaves the temporary folder before it is deleted; in one row it is gone already.
        QDir::setCurrent(QDir::tempPath());
    }

    void namesMatchIgnoringCase()
    {
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        QFile file("T11_UVOD.TXT");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("abc");
        file.close();
        // The limit equals the file's three bytes, so a file of exactly the limit is still read.
        QCOMPARE(ReadTextFile(u"t11_uvod.txt", 3).value_or(""), std::string("abc"));
    }

private:
    // Null between cleanup and the next init, and after a test that has dropped it.
    std::unique_ptr<TApplication> m_app;
};

// Supplies main with the QApplication the widgets need. The .moc file is included below because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
