// The windowing layer with small forms of its own: descriptions loaded into forms, their components
// and handlers, error boxes and the program's end.
#include "PlatformFixture.h"

// Checks how a textual description becomes a live form, and where an exception goes afterwards. A
// test makes a form whose published fields are still unbound, then ReadForm creates the
// components, binds them to the fields and connects handlers by name; a description that does not
// fit is refused with its line number. An exception from a handler ends in an error box while an
// application object exists, and reaches the caller when there is none. One that escapes the
// program's body is shown by RunProgram, which returns 1. Error boxes block, so an
// ErrorBoxAnswerer is set up before the call that raises one.
class TestPlatformForms : public QObject
{
    Q_OBJECT

private slots:
    // As the program does at start (RunProgram), so that reads can tell an open writer.
    void initTestCase() { AllowReadLeases(); }
    // Two tests drop this object early, one to do without it and one to let RunProgram make its
    // own; the reset in cleanup() is then harmless.
    void init() { m_app = std::make_unique<TApplication>(); }
    void cleanup() { m_app.reset(); }

    void title_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("this program") << "/usr/bin/ascii-tabulka"
                                      << "ascii-tabulka";
        // A name wholly in capitals keeps only its first one: CODES.EXE is cut to CODES and
        // becomes Codes. Tabulka and codes, below, stay as they are.
        QTest::newRow("upper case") << "/opt/CODES.EXE"
                                    << "Codes";
        QTest::newRow("first dot cuts") << "/opt/codes.new.exe"
                                        << "codes";
        // The folder is taken off before the name is cut at a dot; the other way round,
        // /opt/v1.2/Tabulka would end at v1.
        QTest::newRow("dot in a folder") << "/opt/v1.2/Tabulka"
                                         << "Tabulka";
        QTest::newRow("Czech letters")
            << QString::fromUtf8("/x/ĎÁBEL.bin") << QString::fromUtf8("Ďábel");
        QTest::newRow("bare name") << "Prog"
                                   << "Prog";
        // The first dot is the first character here, so nothing is left and the title is empty.
        QTest::newRow("dot first") << "/x/.hidden"
                                   << "";
    }
    void title()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(Q(TApplication::TitleFromPath(U(path))), title);
    }
    void loaderRejects_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown property")
            << "object F: TTestForm\n  object Button: TButton\n    Colour = 1\n  end\nend"
            << "Form description, line 3: Error reading Button.Colour: Property Colour does not "
               "exist";
        // The form has no field Grid either, but the class is looked up first, so that is the
        // error reported.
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
        QTest::newRow("misspelled component")
            << QString::fromStdString(TestForm("  object Buton: TButton\n  end\n"))
            << "Form description, line 2: Error reading Buton: TTestForm has no field Buton";
        QTest::newRow("field left unbound")
            << "object F: TTestForm\n  object Button: TButton\n  end\nend"
            << "Form description, line 1: Error reading F: the description has no component Timer";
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
        class TSlipForm : public TForm
        {
        public:
            using TForm::TForm;
            std::string ClassName() const override { return "TSlipForm"; }
            TPublished<TMemo> Memo1{this, "Memo1", "TMemo"};
            // Each field gives its name as a string, which the compiler cannot check against the
            // member's own name.
            TPublished<TMemo> Memo2{this, "Memo1", "TMemo"};
        };
        try {
            // The constructor itself must throw; no description is read in this test.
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
        TTestForm form(nullptr);
        QCOMPARE(ReadFormError(&form, description.toStdString()), message);
    }
    // A component destroyed on its own leaves its owner, which then destroys only the rest.
    void componentDeletedBeforeItsOwner()
    {
        auto form = std::make_unique<TMemoForm>(nullptr);
        ReadForm(form.get(), kMemoForm);
        // Made in code and not from the description, the button still joins its owner's list,
        // after Memo.
        auto *button = new TButton(form.get());
        QCOMPARE(form->Components(), (std::vector<TComponent *>{form->Memo, button}));
        delete form->Memo;
        QCOMPARE(form->Components(), std::vector<TComponent *>{button});
        // The widget must go with its component, or the window would show a pane that nothing
        // controls.
        QVERIFY(!form->Window()->findChild<QPlainTextEdit *>("Memo"));
        form.reset(); // no use after free under AddressSanitizer
    }
    // Without an application object, a handler's exception goes on to whoever raised the event.
    void handlerExceptionWithoutApplication()
    {
        m_app.reset();
        TTestForm form(nullptr);
        // Reading connects OnCreate but does not raise it; DoCreate below does. Otherwise the
        // exception would come here, outside the check.
        ReadForm(&form, TestForm("  OnCreate = Fail\n"));
        QVERIFY_THROWS_EXCEPTION(Exception, form.DoCreate());
    }
    // A window icon read from its .ico bytes comes out pixel for pixel: rows in order, colours
    // and alpha in their channels.
    void iconReadsPixelForPixel()
    {
        // Three wide and two high, with six different pixels, so that swapped sides, reversed rows
        // or exchanged channels would show.
        QImage image(3, 2, QImage::Format_ARGB32);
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
        // A pixmap may hold colours multiplied by their alpha, so they are brought back to plain
        // ARGB before comparing. The half-transparent green survives this: 255 at alpha 128 is
        // stored as 128 and comes back as 255.
        const QImage read =
            icon.pixmap(QSize(3, 2)).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int i = 0; i < 6; ++i) {
            if (colours[i].alpha() != 0) // a transparent pixel's colour does not matter
                QCOMPARE(read.pixelColor(i % 3, i / 3), colours[i]);
            else
                QCOMPARE(read.pixelColor(i % 3, i / 3).alpha(), 0);
        }
    }
    void handlerExceptionIsShownAndTheTimerGoesOn()
    {
        TTestForm form(nullptr);
        ReadForm(&form,
                 "object F: TTestForm\n"
                 "  object Button: TButton\n    OnClick = Fail\n  end\n"
                 "  object Timer: TTimer\n    Interval = 20\n    OnTimer = Tick\n  end\nend");
        ErrorBoxAnswerer answerer;
        // Stays -1 if the box never appears or the wait inside it fails, and the last check then
        // fails too.
        int ticksWhileOpen = -1;
        answerer.onShown = [&] {
            // Counted from the moment the box is open, so ticks from before it do not pass for
            // ticks during it.
            const int before = form.ticks;
            // The box's own loop keeps the timer going.
            QTRY_VERIFY_WITH_TIMEOUT(form.ticks > before, 5000);
            ticksWhileOpen = form.ticks - before;
        };
        // Returns once the box has been answered, so the lists below are complete.
        form.Button->Click();
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Click fails.")});
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("tst_platform_forms")});
        // value(0) gives a default for an empty list, so a box that never came fails the
        // comparison instead of stopping the run.
        QCOMPARE(answerer.icons.value(0), QMessageBox::Critical);
        QVERIFY(ticksWhileOpen > 0);
    }
    void escapedExceptionEndsTheProgramWithCodeOne()
    {
        m_app.reset(); // RunProgram makes its own
        ErrorBoxAnswerer answerer;
        // A writable array and a closing null pointer, as main() would receive them.
        char name[] = "tst_platform_forms";
        char *argv[] = {name, nullptr};
        // The exception leaves the program's body with no handler around it, so RunProgram has to
        // catch it, show it and turn it into the exit code.
        const int code =
            RunProgram(1, argv, [] { throw EOutOfResources("Not enough timers available"); });
        QCOMPARE(code, 1);
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Application Error")});
        const QString text = answerer.texts.value(0);
        // What follows "at" can differ from run to run, so only the text's beginning and end are
        // compared.
        QVERIFY2(text.startsWith(
                     QStringLiteral("Exception EOutOfResources in module tst_platform_forms at ")),
                 qPrintable(text));
        // The box adds the full stop: the exception's own message ends without one.
        QVERIFY2(text.endsWith(QStringLiteral(".\nNot enough timers available.\n")),
                 qPrintable(text));
    }

private:
    std::unique_ptr<TApplication> m_app;
};

QTEST_MAIN(TestPlatformForms)
#include "tst_platform_forms.moc"
