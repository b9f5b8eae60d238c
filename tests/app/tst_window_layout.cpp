// Layout and keyboard: where everything stands, its names for screen readers, its keys, its looks.
#include "MainWindowFixture.h"

// Checks the main window as a user meets it: geometry, texts, fonts, icons, accessible names,
// keys, colours, and that closing it ends the program's loop. Most tests read the window as Qt
// widgets, found by object name under m_window, and several also as the Form1 objects, so the two
// views must agree. The _data slots feed rows to the slot of the same name. Tests that need a dark
// palette drop m_app, set the palette and call Start() again, so widget pointers must be fetched
// after that.
class TestWindowLayout : public MainWindowFixture
{
    Q_OBJECT

private slots:
    void layoutAfterCreate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        // The rectangles fit together to the pixel: the upper pane ends at 8 + 438 = 446 and the
        // buttons start at 447, end at 471, and the lower pane starts at 472. Across, Button2 ends
        // at 512 + 272 = 784, the panes' right edge (8 + 776). Moving one means moving its
        // neighbours.
        QTest::newRow("Memo1") << "Memo1" << QRect(8, 8, 776, 438);
        QTest::newRow("Button1") << "Button1" << QRect(8, 447, 498, 24);
        QTest::newRow("Button2") << "Button2" << QRect(512, 447, 272, 24);
        QTest::newRow("Memo2") << "Memo2" << QRect(8, 472, 776, 86);
    }

    void layoutAfterCreate()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        auto *widget = m_window->findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
        // The pixel figures hold only unscaled; at another factor the rows would need scaling too.
        QCOMPARE(Form1->ScaleFactor(), 1.0);
        QCOMPARE(QSize(Form1->Width(), Form1->Height()), QSize(800, 600));
        // frameGeometry() counts the window's frame, so 800 × 600 is the outer size, not the area
        // the panes stand in.
        QCOMPARE(m_window->frameGeometry().size(), QSize(800, 600));
    }

    void startState()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("ASCII tabulka"));
        QVERIFY(Form1->Memo1->Text().empty());
        QCOMPARE(Q(Form1->Memo2->Text()), QString::fromUtf8("Úvod\r\n"));
        // Size is in points and the widget's font in pixels: at 96 dpi 10 points are 10 × 96 / 72
        // = 13.3, so 13, and the upper pane's 8 points are 10.7, so 11.
        QCOMPARE(Form1->Memo2->Font()->Size(), 10);
        QCOMPARE(m_window->findChild<QWidget *>("Memo2")->font().pixelSize(), 13);
        QVERIFY(m_answerer->texts.isEmpty());
        QCOMPARE(Q(Form1->Button1->Caption()), QString::fromUtf8("Vytvoř ASCII tabulku"));
        QCOMPARE(Q(Form1->Button2->Caption()),
                 QString::fromUtf8("Zobrazit fragmenty zdrojového kódu"));

        const auto font = [this](const char *name) {
            return m_window->findChild<QWidget *>(name)->font();
        };
        QCOMPARE(font("Memo1").pixelSize(), 11);
        QCOMPARE(font("Memo2").pixelSize(), 13);
        QCOMPARE(font("Button2").pixelSize(), 11);
        QCOMPARE(font("Button1").pixelSize(), 16);
        QVERIFY(font("Button1").bold());
        // pixelSize() tells only what was asked for; the metrics measure the font Qt really found,
        // so a substituted font with another line height shows up here.
        QCOMPARE(QFontMetrics(m_window->font()).height(), 13);
        QCOMPARE(Form1->Memo1->Font()->Size(), 8);

        // Focus arrives with the window's activation, through the event loop, hence the waiting
        // form.
        QTRY_COMPARE(QApplication::focusWidget(), m_window->findChild<QWidget *>("Memo1"));
        const QWidgetList windows = QApplication::topLevelWidgets();
        // Only visible windows count, as Qt may keep hidden top-level widgets of its own.
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](QWidget *w) { return w->isVisible(); }),
                 1);
    }

    void icons()
    {
        // The window's own icon from its description, and the program's at every size.
        // The sizes come from the build, which renders the icons at them.
        const auto squares = [](std::initializer_list<int> sides) {
            // Each macro is a comma-separated list of sides that fills the braces of the call; 16,
            // 32 would become 16 × 16 and 32 × 32.
            QList<QSize> sizes;
            for (int side : sides)
                sizes << QSize(side, side);
            return sizes;
        };
        QCOMPARE(m_window->windowIcon().availableSizes(), squares({ASCII_WINDOW_ICON_SIZES}));
        // Lists compare in order, so the program's sizes are sorted by width first and
        // ASCII_ICON_SIZES has to be ascending. The window's icon above is compared in the order
        // it reports.
        QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        std::sort(sizes.begin(), sizes.end(),
                  [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(sizes, squares({ASCII_ICON_SIZES}));
        const QImage program = QApplication::windowIcon().pixmap(QSize(48, 48)).toImage();
        QCOMPARE(program.size(), QSize(48, 48));
        QCOMPARE(program.pixelColor(24, 24).alpha(), 255);
        const QImage image = m_window->windowIcon().pixmap(QSize(32, 32)).toImage();
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);     // rounded corner
        QCOMPARE(image.pixelColor(16, 16).alpha(), 255); // the card
    }

    void accessibleNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accessibleName");
        QTest::addColumn<QString>("description");
        QTest::newRow("Memo1") << "Memo1" << QString::fromUtf8("Tabulka znaků")
                               << QString::fromUtf8("Tabulka kódů 0 až 255, každý vedle svého "
                                                    "znaku, nebo fragmenty zdrojového kódu");
        QTest::newRow("Memo2") << "Memo2" << QString::fromUtf8("Úvod")
                               << QString::fromUtf8("Úvod do kódů znaků a k tomuto programu");
        QTest::newRow("Button1") << "Button1" << QString::fromUtf8("Vytvoř ASCII tabulku")
                                 << QString::fromUtf8(
                                        "Vypíše do horního pole tabulku kódů 0 až 255");
        QTest::newRow("Button2") << "Button2"
                                 << QString::fromUtf8("Zobrazit fragmenty zdrojového kódu")
                                 << QString::fromUtf8(
                                        "Zobrazí v horním poli fragmenty zdrojového kódu programu");
    }

    void accessibleNames()
    {
        QFETCH(QString, name);
        // Asked through the accessibility interface rather than the widget's own properties, so a
        // name that Qt derives, such as a button's from its caption, is tested as a screen reader
        // gets it.
        QAccessibleInterface *widget =
            QAccessible::queryAccessibleInterface(m_window->findChild<QWidget *>(name));
        QVERIFY(widget);
        QTEST(widget->text(QAccessible::Name), "accessibleName");
        QTEST(widget->text(QAccessible::Description), "description");
    }

    void tickerStaysOutOfTheAccessibleTree()
    {
        // A screen reader sees the window, its two panes and two buttons; the credit line is
        // only pixels, so its ticks change nothing it is told about.
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window);
        QCOMPARE(window->role(), QAccessible::Window); // a frame, to AT-SPI
        // Takes the names of the window and its direct children, nothing deeper: 1 + 4 = 5
        // entries.
        const auto tree = [window] {
            QStringList names{window->text(QAccessible::Name)};
            for (int i = 0; i < window->childCount(); ++i)
                names << window->child(i)->text(QAccessible::Name);
            return names;
        };
        const QStringList before = tree();
        QCOMPARE(before.size(), 5);
        // Ticks are made by direct calls, so the test needn't wait for the timer; processEvents()
        // then delivers whatever they posted before the tree is read again.
        for (int tick = 0; tick < 25; ++tick)
            DrawCreditChar();
        QCoreApplication::processEvents();
        QCOMPARE(tree(), before);
    }

    void keyboardFocusCycle()
    {
        // Memo1 stands at both ends so that the loop also checks the wrap from the last widget to
        // the first. It also proves that Tab leaves a pane instead of being typed into it.
        const QStringList order = {"Memo1", "Memo2", "Button1", "Button2", "Memo1"};
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), order[0]);
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
        }
        // The forward pass ended on Memo1, the last entry, so the way back starts one before it,
        // at index 3, Button2.
        for (int i = order.size() - 2; i >= 0; --i) {
            // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still held.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
        }
        // On a button the arrows move the focus too.
        Form1->Button1->SetFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Memo2"));
    }

    void keysOnButtons_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("clicks");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }

    void keysOnButtons()
    {
        QFETCH(int, key);
        QFETCH(bool, clicks);
        auto *button = m_window->findChild<QPushButton *>("Button1");
        QSignalSpy clicked(button, &QPushButton::clicked);
        Form1->Button1->SetFocus();
        QTest::keyClick(button, Qt::Key(key));
        // keyClick() sends a press and a release; a count of 1 shows that the pair makes a single
        // click. The pane starts empty, so 0 lines after Escape means that no table was written.
        QCOMPARE(clicked.count(), clicks ? 1 : 0);
        QCOMPARE(Form1->Memo1->Lines()->Count(), clicks ? 32 : 0);
    }

    // A focused pane has a frame in the highlight colour, in a light and in a dark palette.
    void focusedPaneShowsIt_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void focusedPaneShowsIt()
    {
        QFETCH(bool, dark);
        const QPalette light = QApplication::palette();
        if (dark) {
            QPalette palette = light;
            palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
            palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
            palette.setColor(QPalette::Text, QColor(0xdd, 0xdd, 0xdd));
            palette.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
            m_app.reset(); // the window made anew in the dark palette, as after a change of theme
            QApplication::setPalette(palette);
            Start();
        }
        // A failed check returns from the test at once; the guard still puts the light palette
        // back, so later tests don't run in the dark one.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(light); });
        auto *pane = m_window->findChild<QPlainTextEdit *>("Memo2");
        const QColor highlight =
            QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        // Reads the two leftmost pixels at mid-height, clear of the corners, so the frame must be
        // at least two pixels thick. Each call grabs the pane afresh.
        const auto edge = [pane] {
            const QImage image = pane->grab().toImage();
            return std::array<QColor, 2>{image.pixelColor(0, image.height() / 2),
                                         image.pixelColor(1, image.height() / 2)};
        };
        // Focus is first taken away, to show that the highlight comes from focus and isn't there
        // all the time.
        m_window->findChild<QWidget *>("Button1")->setFocus();
        QTRY_VERIFY(!pane->hasFocus());
        QVERIFY(edge()[0] != highlight && edge()[1] != highlight);
        pane->setFocus();
        QTRY_VERIFY(pane->hasFocus());
        QTRY_COMPARE(edge()[0], highlight);
        QCOMPARE(edge()[1], highlight);
    }

    void darkPalette()
    {
        m_app.reset();
        const QPalette light = QApplication::palette();
        QPalette dark = light;
        dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
        dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        dark.setColor(QPalette::Text, QColor(0xdd, 0xdd, 0xdd));
        dark.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
        dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
        QApplication::setPalette(dark);
        Start();
        // With the timer stopped, no tick can slip in during processEvents(), and the single call
        // below draws one cell at a known place.
        Form1->Timer1->SetEnabled(false);
        CreditPos = 0;
        DrawCreditChar(); // position 1 at 263, 555
        QCoreApplication::processEvents();

        const QImage image = m_window->grab().toImage();
        // The panes begin at 8, 8, so 4, 4 is bare window, while 400, 300 lies inside the upper
        // pane, still empty here.
        QCOMPARE(image.pixelColor(4, 4), dark.color(QPalette::Window));
        QCOMPARE(image.pixelColor(400, 300), dark.color(QPalette::Base)); // the upper pane
        // The ticker's cell stands on exactly the window's colour, its ink light.
        const QRect cell(263, 558, 7, 9);
        // Which pixels a glyph covers depends on its shape, so the lightest in the cell is taken.
        // The background 0x2b has lightness 43, far below the limit 0xa0 (160), so only ink can
        // pass; the window's text colour has 238.
        int lightest = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x)
                lightest = std::max(lightest, image.pixelColor(x, y).lightness());
        }
        QCOMPARE(image.pixelColor(263, 566),
                 dark.color(QPalette::Window)); // the cell's foot, no ink
        QVERIFY2(lightest > 0xa0, qPrintable(QString::number(lightest)));
        const QWidget *memo = m_window->findChild<QWidget *>("Memo2");
        QCOMPARE(memo->palette().color(QPalette::Text), dark.color(QPalette::Text));

        // Back to the light theme: the window repaints in it, the ticker's cells with it.
        QApplication::setPalette(light);
        // Samples 266, 561, inside the cell, and grabs again until the repaint has come through.
        QTRY_COMPARE(m_window->grab().toImage().pixelColor(cell.topLeft() + QPoint(3, 3)),
                     light.color(QPalette::Window));
    }

    // Qt's own texts are Czech like the rest of the window: the panes' context menu.
    void contextMenuInCzech()
    {
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo2");
        // The caller owns a menu made by createStandardContextMenu(), hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        QStringList texts;
        for (QAction *action : menu->actions()) {
            // Drops the accelerator mark and the shortcut after the tab: "&Zpět\tCtrl+Z" would
            // give "Zpět". Disabled entries are listed too.
            if (!action->isSeparator())
                texts << action->text().remove('&').section('\t', 0, 0);
        }
        const QStringList czech{"Zpět",   "Znovu",  "Vyjmout",   "Kopírovat",
                                "Vložit", "Smazat", "Vybrat vše"};
        QCOMPARE(texts, czech);
    }

    void closingEndsTheLoop()
    {
        // The zero timer fires only once exec() runs, so the close happens inside the loop. The
        // loop ends when the last visible window closes, so another one left open would keep this
        // test waiting.
        QTimer::singleShot(0, m_window, [this] { m_window->close(); });
        QCOMPARE(QApplication::exec(), 0);
    }
};

QTEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"
