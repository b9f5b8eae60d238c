// The inspector and its tips: under the pointer, at the caret, on F1, copied from the menu, heard
// by screen readers.
#include "MainWindowFixture.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTextBlock>

class TestWindowInspector : public MainWindowFixture
{
    Q_OBJECT

private slots:
    // The inspector over a cell of the table, and nowhere else: not over fragments, a row the
    // user edited, the blank after a row, or the lower pane.
    void inspectorOverTableCells_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("pane");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("offset"); // in the line's text; -1: past its end
        QTest::addColumn<QString>("figures");
        QTest::newRow("è") << "table"
                           << "Memo1" << 8 << 42
                           << QString::fromUtf8("dec 232 · hex E8 · oct 350 · bin 1110 1000");
        QTest::newRow("code 65's digits")
            << "table"
            << "Memo1" << 1 << 10 << QString::fromUtf8("dec 65 · hex 41 · oct 101 · bin 0100 0001");
        QTest::newRow("past the row") << "table"
                                      << "Memo1" << 8 << -1 << "";
        QTest::newRow("fragments") << "fragments"
                                   << "Memo1" << 0 << 1 << "";
        QTest::newRow("edited row") << "edited"
                                    << "Memo1" << 8 << 42 << "";
        QTest::newRow("lower pane") << "table"
                                    << "Memo2" << 0 << 1 << "";
    }

    void inspectorOverTableCells()
    {
        QFETCH(QString, setup);
        QFETCH(QString, pane);
        QFETCH(int, line);
        QFETCH(int, offset);
        QFETCH(QString, figures);
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        if (setup == "fragments")
            QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        auto *edit = m_window->findChild<QPlainTextEdit *>(pane);
        if (setup == "edited") {
            QTextCursor end(edit->document()->findBlockByNumber(line));
            end.movePosition(QTextCursor::EndOfBlock);
            edit->setTextCursor(end);
            QTest::keyClicks(edit, "x");
        }
        const QTextBlock block = edit->document()->findBlockByNumber(line);
        QTextCursor at(block);
        at.setPosition(block.position() + (offset < 0 ? block.length() - 1 : offset));
        const QRect caret = edit->cursorRect(at);
        // Over the character's middle, or well past the row's end.
        const QPoint point =
            offset < 0 ? caret.center() + QPoint(40, 0) : caret.center() + QPoint(3, 0);
        QHelpEvent hover(QEvent::ToolTip, point, edit->viewport()->mapToGlobal(point));
        QApplication::sendEvent(edit->viewport(), &hover);
        if (figures.isEmpty()) {
            QVERIFY2(!QToolTip::isVisible(), qPrintable(QToolTip::text()));
            return;
        }
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().contains(figures), qPrintable(QToolTip::text()));
        if (line != 8)
            return;
        // The same in the tree that screen readers read, as plain text.
        QWidget *tip = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("QTipLabel") && widget->isVisible())
                tip = widget;
        }
        QVERIFY(tip);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(tip);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::ToolTip);
        const QString read = accessible->text(QAccessible::Name);
        for (const char *part :
             {"dec 232 · hex E8 · oct 350 · bin 1110 1000", "è",
              "U+00E8 LATIN SMALL LETTER E WITH GRAVE", "UTF-8 C3 A8 · HTML &egrave; &#232;",
              "č  U+010D LATIN SMALL LETTER C WITH CARON", "Ŕ  U+0154", "Φ  U+03A6", "Ť  U+0164"})
            QVERIFY2(read.contains(QString::fromUtf8(part)), qPrintable(read));
        QToolTip::hideText();
    }

    void inspectorKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << int(Qt::ControlModifier);
    }

    void inspectorKey()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo1");
        edit->setFocus();
        QTextCursor cursor(edit->document()->findBlockByNumber(10));
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 3); // code 10
        edit->setTextCursor(cursor);
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(CaretTip());
        QVERIFY2(CaretTipText().contains("U+000A LINE FEED"), qPrintable(CaretTipText()));
        QCOMPARE(Q(Form1->Memo1->Lines()->Strings(10)), Q(BuildTableRow(10))); // nothing typed
    }

    // A click right of a row's last cell leaves the caret at the line's end: F1 tells of the
    // last cell, the character before the caret.
    void inspectorAtTheEndOfALine()
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo1");
        edit->setFocus();
        QTextCursor cursor(edit->document()->findBlockByNumber(8));
        cursor.movePosition(QTextCursor::EndOfBlock);
        edit->setTextCursor(cursor);
        QTest::keyClick(edit, Qt::Key_F1);
        QTRY_VERIFY(CaretTip());
        QVERIFY2(CaretTipText().contains("dec 232 ·"), qPrintable(CaretTipText()));
    }

    // The caret at code `code`'s digits in the table.
    QPlainTextEdit *CaretAtCode(int code)
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo1");
        edit->setFocus();
        const QTextBlock block = edit->document()->findBlockByNumber(code % TableRows);
        QTextCursor cursor(block);
        cursor.setPosition(block.position()
                           + int(block.text().indexOf(QString::number(code) + "\t")));
        edit->setTextCursor(cursor);
        return edit;
    }

    // F1 tells of any character in either pane: its byte in each code page.
    void inspectorAtAnyCharacter()
    {
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo2");
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("ř"));
        QApplication::sendEvent(edit, &typed);
        edit->moveCursor(QTextCursor::Left);
        QTest::keyClick(edit, Qt::Key_F1);
        QTRY_VERIFY(CaretTip());
        const QString tip = CaretTipText();
        for (const char *part : {"U+0159 LATIN SMALL LETTER R WITH CARON", "UTF-8 C5 99",
                                 "Windows-1250</td><td style='white-space:pre'>F8 (248)",
                                 "CP852</td><td style='white-space:pre'>FD (253)",
                                 "CP437</td><td style='white-space:pre'>není"})
            QVERIFY2(tip.contains(QString::fromUtf8(part)), qPrintable(tip));
    }

    // A tip shown at the caret follows it, and goes as tips do.
    void inspectorFollowsTheCaret_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("shows"); // empty: hidden
        QTest::newRow("Down") << "Down"
                              << "dec 232 ·";
        QTest::newRow("Right, to the cell's character") << "Right"
                                                        << "dec 231 ·";
        QTest::newRow("typing") << "type"
                                << "";
        QTest::newRow("Escape") << "Escape"
                                << "";
        QTest::newRow("focus elsewhere") << "focus"
                                         << "";
        QTest::newRow("wheel") << "wheel"
                               << "";
    }

    void inspectorFollowsTheCaret()
    {
        QFETCH(QString, then);
        QFETCH(QString, shows);
        QPlainTextEdit *edit = CaretAtCode(231);
        QTest::keyClick(edit, Qt::Key_F1);
        QTRY_VERIFY(CaretTip());
        QVERIFY2(CaretTipText().contains("dec 231 ·"), qPrintable(CaretTipText()));
        if (then == "Down")
            QTest::keyClick(edit, Qt::Key_Down);
        else if (then == "Right")
            QTest::keyClick(edit, Qt::Key_Right, Qt::NoModifier);
        else if (then == "type")
            QTest::keyClick(edit, Qt::Key_X);
        else if (then == "Escape")
            QTest::keyClick(edit, Qt::Key_Escape);
        else if (then == "focus")
            m_window->findChild<QPushButton *>("Button2")->setFocus();
        else {
            const QPoint middle = edit->viewport()->rect().center();
            QWheelEvent wheel(middle, edit->viewport()->mapToGlobal(middle), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(edit->viewport(), &wheel);
        }
        if (shows.isEmpty()) {
            QTRY_VERIFY(!CaretTip());
            return;
        }
        QTRY_VERIFY2(CaretTipText().contains(shows), qPrintable(CaretTipText()));
    }

    // A click on the open tip goes to the text under it.
    void clickOnTheTipReachesThePane()
    {
        QPlainTextEdit *edit = CaretAtCode(70);
        QTest::keyClick(edit, Qt::Key_F1);
        QTRY_VERIFY(CaretTip());
        QWidget *tip = CaretTip();
        const QPoint onTip = tip->rect().center();
        const QPoint inPane = edit->viewport()->mapFromGlobal(tip->mapToGlobal(onTip));
        QVERIFY(edit->viewport()->rect().contains(inPane));
        const int expected = edit->cursorForPosition(inPane).position();
        QVERIFY(expected != edit->textCursor().position());
        QTest::mouseClick(tip, Qt::LeftButton, Qt::NoModifier, onTip);
        QTRY_VERIFY(!CaretTip());
        QCOMPARE(edit->textCursor().position(), expected);
    }

    // Screen readers hear what sighted users see: a control character's ▯ by its name, and the
    // tip at the caret as a tooltip named by what it says, the character first.
    void screenReadersHearSymbolsAndTips()
    {
        QPlainTextEdit *edit = CaretAtCode(1);
        QAccessibleInterface *pane = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(pane && pane->textInterface());
        const int symbol = edit->textCursor().position() + 2; // "1\t▯"
        int start = 0, end = 0;
        QCOMPARE(
            pane->textInterface()->textAtOffset(symbol, QAccessible::CharBoundary, &start, &end),
            QString::fromUtf8("SOH, začátek záhlaví"));
        QCOMPARE(std::pair(start, end), std::pair(symbol, symbol + 1));
        QCOMPARE(pane->textInterface()->textAtOffset(symbol - 2, QAccessible::CharBoundary, &start,
                                                     &end),
                 QStringLiteral("1"));
        QCOMPARE(pane->textInterface()->cursorPosition(), edit->textCursor().position());

        QTest::keyClick(edit, Qt::Key_F1);
        QTRY_VERIFY(CaretTip());
        QAccessibleInterface *tip = QAccessible::queryAccessibleInterface(CaretTip());
        QVERIFY(tip);
        QCOMPARE(tip->role(), QAccessible::ToolTip);
        const QString spoken = tip->text(QAccessible::Name);
        QVERIFY2(spoken.startsWith(QString::fromUtf8("SOH, začátek záhlaví. U+0001 START OF "
                                                     "HEADING. dec 1 ·")),
                 qPrintable(spoken));
        QVERIFY2(spoken.contains(QString::fromUtf8("Windows-1250: tentýž znak")),
                 qPrintable(spoken));
    }

    // What screen readers are told without a change of focus: the table button's click, and the
    // tip at the caret as it follows the caret to the next cell (not the cell it stays in).
    void screenReadersHearWhatHappens()
    {
        QSignalSpy announced(Announcer::Of(m_window), &Announcer::Announced);
        QPlainTextEdit *edit = CaretAtCode(1);
        QTRY_COMPARE(announced.size(), 1);
        QCOMPARE(announced.takeFirst().at(0).toString(),
                 QString::fromUtf8("Pole Tabulka znaků: nový text, 32 řádků."));
        QTest::keyClick(edit, Qt::Key_F1);
        QTRY_VERIFY(CaretTip());
        QTest::keyClick(edit, Qt::Key_Right); // still code 1
        QTest::keyClick(edit, Qt::Key_Right); // its ▯
        QTest::keyClick(edit, Qt::Key_Right); // its TAB
        QTest::keyClick(edit, Qt::Key_Right); // code 33
        QTRY_COMPARE(announced.size(), 1);
        const QString spoken = announced.front().at(0).toString();
        QVERIFY2(
            spoken.startsWith(QString::fromUtf8("!, vykřičník. U+0021 EXCLAMATION MARK. dec 33")),
            qPrintable(spoken));
        QCOMPARE(CaretTip()->accessibleName(), spoken);
    }

    // The tip at the caret stays wherever the pointer rests: where the user clicked before
    // pressing F1, and on the tip itself. It covers neither the character it tells of nor the
    // pointer, at any zoom.
    void tipAtTheCaretStays_data()
    {
        QTest::addColumn<int>("zoom"); // steps of Ctrl+Plus or Ctrl+Minus
        QTest::newRow("as it is") << 0;
        QTest::newRow("zoomed out to the least") << -10;
        QTest::newRow("zoomed in to the most") << 20;
    }

    void tipAtTheCaretStays()
    {
        QFETCH(int, zoom);
        QPlainTextEdit *edit = CaretAtCode(70);
        for (int i = 0; i < std::abs(zoom); ++i)
            QTest::keyClick(edit, zoom > 0 ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
        edit->ensureCursorVisible();
        // The pointer rests on the character, where a click put the caret.
        const QPoint clicked = edit->viewport()->mapToGlobal(edit->cursorRect().center());
        QCursor::setPos(clicked);
        QTest::keyClick(edit, Qt::Key_F1);
        QTRY_VERIFY(CaretTip());
        const QRect tip = CaretTip()->frameGeometry();
        QVERIFY2(!tip.contains(clicked), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(tip.x())
                                                        .arg(tip.y())
                                                        .arg(tip.width())
                                                        .arg(tip.height())));
        const QRect character(edit->viewport()->mapToGlobal(edit->cursorRect().topLeft()),
                              edit->cursorRect().size());
        QVERIFY(!tip.intersects(character));
        // Moved onto the tip, the pointer leaves the pane and rests there: the tip stays. Qt
        // sends a widget a ToolTip event once the pointer rests on it; both get theirs here at
        // once rather than after Qt's delay.
        QCursor::setPos(tip.center());
        QTest::mouseMove(edit->viewport(), edit->viewport()->mapFromGlobal(tip.center()));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(edit->viewport(), &leave);
        for (QWidget *rested : {static_cast<QWidget *>(CaretTip()), edit->viewport()}) {
            QHelpEvent rest(QEvent::ToolTip, rested->mapFromGlobal(tip.center()), tip.center());
            QCoreApplication::sendEvent(rested, &rest);
        }
        QCoreApplication::processEvents();
        QVERIFY(CaretTip());
        QVERIFY(CaretTipText().contains("dec 70 ·"));
    }

    // Over a cell, the menu copies the table's character, what the same byte is in each code
    // page, and the code's forms; the entries have accelerators, and an & shows as one.
    void contextMenuCopiesFromTheTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("submenu");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("copied");
        const QString chars = QString::fromUtf8("Kopírovat &znak");
        const QString forms = QString::fromUtf8("Kopírovat kó&d");
        QTest::newRow("è itself") << 232 << chars << QString::fromUtf8("Znak &tabulky: è")
                                  << QString::fromUtf8("è");
        QTest::newRow("154: š in Windows-1250")
            << 154 << chars << QString::fromUtf8("&Windows-1250: š") << QString::fromUtf8("š");
        QTest::newRow("232: Φ in Kamenický (and CP437)")
            << 232 << chars << QString::fromUtf8("&Kamenický, CP437: Φ") << QString::fromUtf8("Φ");
        QTest::newRow("232 as U+00E8") << 232 << forms << "&U+00E8"
                                       << "U+00E8";
        QTest::newRow("232 as a reference, its & shown") << 232 << forms << "&&&#232;"
                                                         << "&#232;";
    }

    void contextMenuCopiesFromTheTable()
    {
        QFETCH(int, code);
        QFETCH(QString, submenu);
        QFETCH(QString, entry);
        QPlainTextEdit *edit = CaretAtCode(code);
        QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, edit->cursorRect().center(),
                                   edit->mapToGlobal(edit->cursorRect().center()));
        QApplication::sendEvent(edit, &keyboard);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QStringList captions;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            captions << action->text();
            if (action->text() == submenu && action->menu())
                for (QAction *item : action->menu()->actions()) {
                    captions << "  " + item->text();
                    if (item->text() == entry)
                        chosen = item;
                }
        }
        QVERIFY2(chosen, qPrintable(captions.join('|')));
        QVERIFY2(captions.count(QString()) >= 1 && captions.size() > 4,
                 qPrintable(captions.join('|')));
        chosen->trigger();
        QTEST(QGuiApplication::clipboard()->text(), "copied");
        menu->close();
    }

    // Ctrl+F: "Najít znak", the list as the user types, its rows read as they are shown,
    // Down into the list, Enter copies the character, Escape closes.
    void findACharacter()
    {
        QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
        QWidget *find = nullptr;
        QTRY_VERIFY((find = QApplication::activeWindow()) && find->objectName() == "FindWindow");
        QCOMPARE(find->windowTitle(), QStringLiteral("Najít znak"));
        auto *query = find->findChild<QLineEdit *>("FindQuery");
        auto *results = find->findChild<QListWidget *>("FindResults");
        QTRY_VERIFY(query->hasFocus());
        QTest::keyClicks(query, "hacek"); // as typed without the marks
        QVERIFY(results->count() >= 17);
        QVERIFY(results->item(0)->text().startsWith(QString::fromUtf8("ˇ · háček · U+02C7 CARON")));
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(results);
        QCOMPARE(list->childCount(), results->count());
        // What it found is shown, and said once typing pauses; what Enter copied too.
        auto *status = find->findChild<QLabel *>("FindStatus");
        QSignalSpy said(Announcer::Of(find), &Announcer::Announced);
        query->selectAll();
        QTest::keyClicks(query, "xyzzy");
        QCOMPARE(status->text(), QStringLiteral("Nic nenalezeno"));
        query->selectAll();
        QTest::keyClicks(query, "en dash");
        QVERIFY(results->item(0)->text().startsWith(QString::fromUtf8("– · krátká pomlčka")));
        QCOMPARE(status->text(), QStringLiteral("Nalezeno: %1").arg(results->count()));
        QTRY_COMPARE(said.count(), 1);
        QCOMPARE(said.takeFirst().at(0).toString(), status->text());
        QTest::keyClick(query, Qt::Key_Down);
        QVERIFY(results->hasFocus());
        QCOMPARE(results->currentRow(), 0);
        QTest::keyClick(results, Qt::Key_Return);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8("–"));
        QCOMPARE(status->text(), QString::fromUtf8("Zkopírováno: –"));
        QCOMPARE(said.takeFirst().at(0).toString(), status->text());
        // The row's context menu: its other forms.
        emit results->customContextMenuRequested(
            results->visualItemRect(results->item(0)).center());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList entries;
        for (QAction *action : menu->actions())
            entries << action->text().replace("&&", "&");
        QCOMPARE(entries, QStringList({QString::fromUtf8("Kopírovat znak –"), "Kopírovat U+2013",
                                       "Kopírovat &ndash;", "Kopírovat &#8211;"}));
        menu->actions().at(1)->trigger();
        menu->close();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("U+2013"));
        QTest::keyClick(results, Qt::Key_Escape);
        QTRY_VERIFY(!find->isVisible());
    }

    // The table in a code page from the upper pane's menu: the same layout, each byte's
    // character in that page, the tip telling it; one Ctrl+Z brings the table back.
    void tableInACodePage()
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo1");
        const QString latin1 = edit->toPlainText();
        edit->setFocus();
        QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, edit->cursorRect().center(),
                                   edit->mapToGlobal(edit->cursorRect().center()));
        QApplication::sendEvent(edit, &keyboard);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *cp852 = nullptr;
        for (QAction *action : menu->actions())
            if (action->menu() && action->text() == QString::fromUtf8("Ta&bulka v kódové stránce"))
                for (QAction *page : action->menu()->actions())
                    if (page->text() == "CP852")
                        cp852 = page;
        QVERIFY(cp852);
        cp852->trigger();
        menu->close();
        QCOMPARE(Form1->Memo1->Lines()->Count(), 32);
        QVERIFY(edit->toPlainText().contains(QString::fromUtf8("159\tč\t")));
        const QTextBlock row31 = edit->document()->findBlockByNumber(31);
        edit->setTextCursor(QTextCursor(edit->document()));
        QTextCursor at(row31);
        at.setPosition(row31.position() + row31.text().indexOf(QString::fromUtf8("č")));
        edit->setTextCursor(at);
        QTest::keyClick(edit, Qt::Key_F1);
        QTRY_VERIFY2(CaretTipText().contains(QString::fromUtf8("malé c s háčkem")),
                     qPrintable(CaretTipText()));
        QTest::keyClick(edit, Qt::Key_Escape);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->toPlainText(), latin1);
    }
};

QTEST_MAIN(TestWindowInspector)
#include "tst_window_inspector.moc"
