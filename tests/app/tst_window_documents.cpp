// Documents, error boxes and the credit line: the table and the two files, what goes wrong with
// them, and the ticker.
#include "MainWindowFixture.h"

// Drives the program's main window with mouse clicks and hand-made ticks, then compares the result
// from two sides: the form's objects reached through Form1, and the Qt widgets found by name in
// m_window. Error boxes are answered by m_answerer, whose recorded texts and titles the tests
// compare. Where the start itself is under test, the order is fixed: m_app is reset, the files or
// the current folder are changed, and Start() builds the window anew. The ticker tests also read
// or set the program's globals CreditPos and CreditColor, so the running timer matters to them.
class TestWindowDocuments : public MainWindowFixture
{
    Q_OBJECT

private slots:
    void tableFillsTheUpperPane()
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        QString expected;
        for (int row = 0; row < TableRows; ++row)
            expected += Q(BuildTableRow(row)) + QStringLiteral("\r\n");
        QCOMPARE(Q(Form1->Memo1->Text()), expected);
        // Codes 0 to 255 take 658 digits (10 + 180 + 468), their characters 256, two tabs after
        // each code and character pair 512, and 32 CR LF pairs 64: 1490 in all.
        QCOMPARE(expected.size(), 1490);
        QCOMPARE(Form1->Memo1->Lines()->Count(), 32);
        QCOMPARE(Form1->Memo1->Font()->Size(), 8);
        // The loop variables are globals and stay one past the last row (31) and column (7), while
        // RowText keeps the last row built.
        QCOMPARE(TableRow, 32);
        QCOMPARE(TableColumn, 8);
        QCOMPARE(Q(RowText), Q(BuildTableRow(31)));

        // Shown as 32 lines: the raw LF and CR of rows 10 and 13 do not break them.
        auto *memo1 = m_window->findChild<QPlainTextEdit *>("Memo1");
        // One block more than the lines: the CR LF after row 31 opens an empty last block, which
        // Lines()->Count() leaves out.
        QCOMPARE(memo1->document()->blockCount(), 33);
        // All of them fit: the caret at the end needs no scrolling, row 0 stays in view.
        QCOMPARE(memo1->verticalScrollBar()->value(), 0);

        // Again, over text the user typed: the same 32 lines, not 64.
        Form1->Memo1->Lines()->Add(u"typed");
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        QCOMPARE(Q(Form1->Memo1->Text()), expected);
    }

    void rowsStandAlignedOnOneLine()
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        auto *memo1 = m_window->findChild<QPlainTextEdit *>("Memo1");
        // A row too wide for the pane would wrap and report two layout lines. The walk includes
        // the empty block at the end, which has one line as well.
        for (QTextBlock block = memo1->document()->begin(); block.isValid(); block = block.next())
            QCOMPARE(block.layout()->lineCount(), 1);
    }

    void fragmentsAndTableReplaceEachOther()
    {
        auto *button2 = m_window->findChild<QPushButton *>("Button2");
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        QTest::mouseClick(button2, Qt::LeftButton);
        QCOMPARE(Q(Form1->Memo1->Text()),
                 QString::fromUtf16(u"frag\u0161ment\r\n")); // Windows-1250
        QCOMPARE(Form1->Memo1->Font()->Size(), 8);

        // Read anew on every click.
        Write("t11_Butt2.txt", QByteArray("\xFF\xFEn\x00\xE9\x00", 6));
        QTest::mouseClick(button2, Qt::LeftButton);
        // The byte order mark FF FE selects little-endian UTF-16 and does not reach the text. The
        // file has no line break at its end, and none is added. The size 6 above is given because
        // the zero bytes would end a plain C string early.
        QCOMPARE(Q(Form1->Memo1->Text()), QString::fromUtf16(u"n\u00E9"));

        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        QCOMPARE(Form1->Memo1->Lines()->Count(), 32);
        QVERIFY(m_answerer->texts.isEmpty());
    }

    void missingFragmentsEmptyThePane()
    {
        QFile::remove("t11_Butt2.txt");
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        // The second click meets a pane already emptied and must still report the missing file,
        // hence two equal messages below.
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        const QString message =
            QStringLiteral("Cannot open file \"%1/t11_Butt2.txt\". No such file or directory.")
                .arg(QDir::currentPath());
        QCOMPARE(m_answerer->texts, (QStringList{message, message}));
        QVERIFY(Form1->Memo1->Text().empty());
    }

    // The introduction as shipped is read whole in the lower pane, which has no scroll bars: with
    // the caret at its very end (Ctrl+End), nothing scrolls.
    void introductionFitsItsPane()
    {
        m_app.reset();
        // QFile::copy does not overwrite, so the fixture's file has to go first. The window is
        // already closed, and Start() then reads the shipped text.
        QFile::remove("t11_uvod.txt");
        QVERIFY(QFile::copy(QStringLiteral(ASCII_DOCUMENTS_DIR "/t11_uvod.txt"), "t11_uvod.txt"));
        Start();
        QVERIFY(m_answerer->texts.isEmpty());
        // The pixel measures below hold for an unscaled form only.
        QCOMPARE(Form1->ScaleFactor(), 1.0);
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo2");
        // cursorRect() counts from the top of the viewport as scrolled, so the pane must stand at
        // its top before the end of the text is measured.
        edit->moveCursor(QTextCursor::Start);
        QCOMPARE(edit->verticalScrollBar()->value(), 0);
        QTextCursor end(edit->document());
        end.movePosition(QTextCursor::End);
        // QRect::bottom() is the last row inside the rectangle: a caret ending on pixel row 99
        // needs a pane 100 high.
        const int bottom = edit->cursorRect(end).bottom() + 1;
        QVERIFY2(bottom <= edit->viewport()->height(),
                 qPrintable(QStringLiteral("the text ends at %1 px, the pane shows %2")
                                .arg(bottom)
                                .arg(edit->viewport()->height())));
    }

    void missingIntroductionIsShownBeforeTheWindow()
    {
        m_app.reset();
        QFile::remove("t11_uvod.txt");
        // Set to the failing value first: if no box comes up, the callback never clears it and the
        // check below fails.
        m_windowShownWithBox = true;
        // The box can come before the form exists, so Form1 is tested before it is asked.
        m_answerer->onShown = [this] { m_windowShownWithBox = Form1 && Form1->Visible(); };
        Start();
        QCOMPARE(m_answerer->texts,
                 QStringList{QStringLiteral(
                                 "Cannot open file \"%1/t11_uvod.txt\". No such file or directory.")
                                 .arg(QDir::currentPath())});
        QVERIFY(!m_windowShownWithBox);
        QVERIFY(Form1->Memo2->Text().empty());
        QCOMPARE(Form1->Memo2->Font()->Size(), 10);
        QCOMPARE(QSize(Form1->Width(), Form1->Height()), QSize(800, 600));
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        QCOMPARE(Form1->Memo1->Lines()->Count(), 32);
    }

    void documentsAreReadFromTheCurrentFolder()
    {
        QTemporaryDir other;
        // The window is already up when the folder changes, so the click shows that the file name
        // is resolved at reading, not at the start.
        QVERIFY(QDir::setCurrent(other.path()));
        Write("t11_Butt2.txt", "jinde\n");
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        // The lone LF of the file becomes CR LF in the memo's text.
        QCOMPARE(Q(Form1->Memo1->Text()), QStringLiteral("jinde\r\n"));

        // Started from a folder without the introduction.
        m_app.reset();
        Start();
        QCOMPARE(m_answerer->texts,
                 QStringList{QStringLiteral(
                                 "Cannot open file \"%1/t11_uvod.txt\". No such file or directory.")
                                 .arg(other.path())});
        QVERIFY(Form1->Memo2->Text().empty());
    }

    void tickDrawsOneCellOverTheLastPass()
    {
        // A tick of the real timer between the two grabs would move CreditPos and draw another
        // cell.
        Form1->Timer1->SetEnabled(false); // the test ticks by hand
        CreditPos = 0;
        CreditColor = clWindowText;
        for (int tick = 1; tick <= 20; ++tick)
            DrawCreditChar();
        // A seed whose first shade is a bright red, told apart from the first pass's black.
        unsigned seed = 0;
        // Each try draws one number after seeding and goes on to the next seed while it is under
        // 200, so the shade found lies between 200 and 255.
        for (SetRandomSeed(seed); Random(256) < 200; SetRandomSeed(++seed)) {}
        // The search has used up the first number of this seed; seeding again gives the same
        // number to the tick below.
        SetRandomSeed(seed);
        QCoreApplication::processEvents(); // the repaints of the first pass
        const QImage before = m_window->grab().toImage();

        QList<QRect> painted;
        auto *spy = new PaintSpy(m_window, painted);
        DrawCreditChar(); // tick 21: position 1 at x = 263, y = 555, in the new shade
        // The repaint is delivered by the event loop after the tick returns, so it is waited for.
        QTRY_VERIFY(!painted.isEmpty());
        delete spy; // grabbing paints the whole window
        const QImage after = m_window->grab().toImage();

        const QRect cell(263, 555, 13, 20);
        for (const QRect &rect : painted)
            QVERIFY2(cell.contains(rect), qPrintable(QStringLiteral("repainted %1,%2 %3x%4")
                                                         .arg(rect.x())
                                                         .arg(rect.y())
                                                         .arg(rect.width())
                                                         .arg(rect.height())));
        const QRect pane =
            m_window->findChild<QPlainTextEdit *>("Memo2")->geometry(); // covers the cell's top
        const QColor face = m_window->palette().color(QPalette::Window);
        // The low byte of a TColor is red.
        const int ink = int(CreditColor & 0xFF);
        bool inked = false;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                const QColor pixel = after.pixelColor(x, y);
                // Outside the cell, and where the pane lies over it, the two grabs must agree
                // exactly.
                if (!cell.contains(x, y) || pane.contains(x, y)) {
                    QCOMPARE(pixel, before.pixelColor(x, y));
                    continue;
                }
                // Every pixel blends the new shade with the face colour: the cell was filled
                // first, so nothing of the black character under it shows at the edges.
                const double coverage = 1.0 - double(pixel.green()) / face.green();
                // The ink has no green, so the loss of green tells how much of the pixel it
                // covers. With a face of 240 and an ink of 200, a pixel with green 120 is half
                // covered and its red should be 120 + 100 = 220; black left underneath would make
                // it darker.
                const double red = face.red() * (1 - coverage) + ink * coverage;
                QVERIFY2(std::abs(pixel.red() - red) <= 12
                             && std::abs(pixel.green() - pixel.blue()) <= 8,
                         qPrintable(QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(pixel.name())));
                // A cell filled with the face colour and no character passes the blend check with
                // coverage 0, so at least one pixel must be mostly ink.
                inked |= coverage > 0.6;
            }
        }
        QVERIFY(inked);
        QCOMPARE(after.pixelColor(cell.right(), cell.bottom()), face);

        // Resizing repaints the client area and clears what the ticks drew.
        m_window->resize(m_window->width(), m_window->height() + 1);
        QTRY_COMPARE(m_window->grab().toImage().pixelColor(cell.topLeft() + QPoint(4, 8)), face);
    }

    void tickerGoesOnBehindAnErrorBox()
    {
        QFile::remove("t11_Butt2.txt");
        m_answerer->holdMs = 600;
        m_answerer->onShown = [this] { m_creditPosAtBox = CreditPos; };
        // The click returns only after the box, held for 600 ms, is closed; what CreditPos gained
        // since onShown was gained behind it.
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        QCOMPARE(m_answerer->texts.size(), 1);
        // Adding the length keeps the difference from going negative when the line starts over:
        // with a length of 20, from 19 to 2 is (2 - 19 + 20) % 20 = 3 ticks.
        const int advanced = (CreditPos - m_creditPosAtBox + CreditLength) % CreditLength;
        QVERIFY2(advanced >= 2, qPrintable(QString::number(advanced)));
    }

    void handlerExceptionIsShownAndTheProgramGoesOn()
    {
        ErrorBoxAnswerer &answerer = *m_answerer;
        // The exception has to be caught before it reaches Qt's event loop. The box adds the full
        // stop that the message lacks.
        Form1->Button2->SetOnClick([](TObject *) { throw Exception(u"Boom"); });
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Boom.")});
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("tst_window_documents")});

        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        QCOMPARE(Form1->Memo1->Lines()->Count(), 32);
    }

    // The window's own description, edited: a name that binds to nothing stops the loading,
    // naming the line it stands on.
    void editedDescriptionFailsNamingIt_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        // The %1 in the message stays open here; the test fills it with the line it finds in the
        // description.
        QTest::newRow("component renamed")
            << "object Memo2: TMemo"
            << "object NoSuchMemo: TMemo"
            << "Form description, line %1: Error reading NoSuchMemo: TForm1 has no field "
               "NoSuchMemo";
        QTest::newRow("handler renamed")
            << "OnClick = Button2Click"
            << "OnClick = NoSuchHandler"
            << "Form description, line %1: Error reading Button2.OnClick: Invalid property value "
               "(the form has no handler NoSuchHandler)";
    }

    void editedDescriptionFailsNamingIt()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFile resource(QStringLiteral(":/forms/TFORM1"));
        QVERIFY(resource.open(QIODevice::ReadOnly));
        QString description = QString::fromUtf8(resource.readAll());
        // Without this check, a text that is not found would leave the description unedited and
        // the line count meaningless.
        QVERIFY(description.contains(from));
        // Counted before the replacement, while the old text can still be found: the line breaks
        // before it plus one, so a match on the first line gives 1.
        const auto line = description.left(description.indexOf(from)).count(u'\n') + 1;
        description.replace(from, to);
        // A separate form takes the edited description, so the running Form1 is not touched by the
        // failed loading.
        TForm1 form(nullptr);
        QCOMPARE(ReadFormError(&form, description.toStdString()), message.arg(line));
    }
};

// Supplies main(), which makes the application object and runs the private slots in the order of
// their declaration. The include after it is needed because a class with Q_OBJECT is defined in a
// source file.
QTEST_MAIN(TestWindowDocuments)
#include "tst_window_documents.moc"
