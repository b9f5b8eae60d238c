// Edits and the clipboard: typing, pasting, repairing and zooming keep the panes' text exact and
// bounded.
#include "MainWindowFixture.h"

class TestWindowEdits : public MainWindowFixture
{
    Q_OBJECT

private slots:
    void enterInAPaneBreaksTheLine()
    {
        auto *memo2 = m_window->findChild<QPlainTextEdit *>("Memo2");
        Form1->Memo2->SetText(u"");
        Form1->Memo2->SetFocus();
        QTest::keyClicks(memo2, "ab");
        QTest::keyClick(memo2, Qt::Key_Return);
        QTest::keyClicks(memo2, "c");
        QCOMPARE(Q(Form1->Memo2->Text()), QStringLiteral("ab\r\nc"));
        QCOMPARE(QApplication::focusWidget(), memo2);
    }

    // The context menu repairs a selection read in a wrong code page as one undo step, and says
    // where a text looks right.
    void contextMenuRepairsEncoding()
    {
        const QString garbled = QString::fromUtf8("PĹ™Ă\u00ADliĹˇ ĹľluĹĄouÄŤkĂ˝");
        Form1->Memo2->SetText(u"Text: " + garbled.toStdU16String());
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo2");
        edit->setFocus();
        QTextCursor cursor(edit->document());
        cursor.setPosition(6);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        const auto menuEntries = [edit] {
            QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, edit->cursorRect().center(),
                                       edit->mapToGlobal(edit->cursorRect().center()));
            QApplication::sendEvent(edit, &keyboard);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // The doctor is asked on a thread: its entry says so as the menu opens, and gives
            // way to the answer.
            const auto asking = [menu] {
                const QList<QAction *> entries = menu->actions();
                return std::any_of(entries.cbegin(), entries.cend(), [](QAction *a) {
                    return a->text() == QString::fromUtf8("Opravit kódování: zjišťuji…")
                           && !a->isEnabled();
                });
            };
            if (!menu || !asking() || !QTest::qWaitFor([&] { return !asking(); }))
                return QList<QAction *>();
            return menu->actions();
        };
        const auto entryNamed = [&menuEntries](const char *text) -> QAction * {
            for (QAction *action : menuEntries())
                if (action->text() == QString::fromUtf8(text))
                    return action;
            return nullptr;
        };
        QAction *first = nullptr;
        for (QAction *action : menuEntries())
            if (action->text() == "&Opravit kódování" && action->menu())
                first = action->menu()->actions().value(0);
        QVERIFY(first);
        QCOMPARE(first->text(),
                 QString::fromUtf8("UTF-8 čtené jako Windows-1250: Příliš žluťoučký"));
        QStringList news;
        connect(Announcer::Of(m_window), &Announcer::Announced, this,
                [&news](const QString &text) { news << text; });
        first->trigger();
        QApplication::activePopupWidget()->close();
        QCOMPARE(edit->toPlainText(), QString::fromUtf8("Text: Příliš žluťoučký"));
        // Screen readers hear that the pane holds a new text, as after a load.
        QTRY_COMPARE(news, QStringList{QStringLiteral("Pole Úvod: nový text, 1 řádek.")});
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->toPlainText(), "Text: " + garbled);

        // Nothing to repair now: the entry says so, disabled.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(edit->toPlainText(), QString::fromUtf8("Text: Příliš žluťoučký"));
        edit->moveCursor(QTextCursor::End);
        QAction *none = entryNamed("Opravit kódování: text vypadá správně");
        QVERIFY(none && !none->isEnabled());
        QApplication::activePopupWidget()->close();

        // Shift+F10 opens the same menu from the keyboard.
        QTest::keyClick(edit, Qt::Key_F10, Qt::ShiftModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QTRY_VERIFY(std::any_of(menu->actions().cbegin(), menu->actions().cend(), [](QAction *a) {
            return a->text() == QString::fromUtf8("Opravit kódování: text vypadá správně");
        }));
        // Its first entry that can be chosen is chosen, so that screen readers say it at once.
        const QList<QAction *> entries = menu->actions();
        const auto chosen = std::find_if(entries.cbegin(), entries.cend(), [](QAction *a) {
            return !a->isSeparator() && a->isEnabled();
        });
        QVERIFY(chosen != entries.cend());
        QCOMPARE(menu->activeAction(), *chosen);
        menu->close();

        // A word or two tell too little to change: the entry says the doctor cannot tell.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8("Ça va"));
        QAction *untold = entryNamed("Opravit kódování: nelze určit");
        QVERIFY(untold && !untold->isEnabled());
        QApplication::activePopupWidget()->close();
        QCOMPARE(edit->toPlainText(), QString::fromUtf8("Ça va"));
    }

    // A long text is read for the doctor between events, and its answer is given on a thread:
    // a menu closed before it comes stops the reading, and the next menu gets its answer.
    void menuClosedBeforeTheDoctorAnswers()
    {
        const QString garbled = QString::fromUtf8("PĹ™Ă­liĹˇ ĹľluĹĄouÄŤkĂ˝\r\n");
        Form1->Memo2->SetText(garbled.repeated(20000).toStdU16String());
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo2");
        edit->setFocus();
        const auto open = [edit] {
            QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, edit->cursorRect().center(),
                                       edit->mapToGlobal(edit->cursorRect().center()));
            QApplication::sendEvent(edit, &keyboard);
            return qobject_cast<QMenu *>(QApplication::activePopupWidget());
        };
        QMenu *first = open();
        QVERIFY(first);
        first->close();
        QTest::qWait(100);
        QMenu *second = open();
        QVERIFY(second);
        QTRY_VERIFY(std::any_of(second->actions().cbegin(), second->actions().cend(),
                                [](QAction *a) { return a->text() == "&Opravit kódování"; }));
        second->close();
    }

    // Zoom changes what a pane shows, never its font; the table button still sets 8 points.
    void zoomInAPane()
    {
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo1");
        const auto shown = [edit] { return QFontInfo(edit->font()).pointSize(); };
        const QFont unzoomed = edit->font();
        edit->setFocus();
        const QPoint middle = edit->viewport()->rect().center();
        QWheelEvent wheel(middle, edit->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, 240),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit->viewport(), &wheel);
        QCOMPARE(shown(), 10); // 8, two steps up
        QCOMPARE(Form1->Memo1->Font()->Size(), 8);
        QTest::keyClick(edit, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(shown(), 9);
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        QCOMPARE(Form1->Memo1->Font()->Size(), 8);
        QCOMPARE(Form1->Memo1->Lines()->Count(), 32);
        // The text is laid out anew in the zoomed font, its tab stops with it.
        const auto lineHeight = [edit] {
            return edit->document()
                ->documentLayout()
                ->blockBoundingRect(edit->document()->firstBlock())
                .height();
        };
        const qreal height = lineHeight(), tabs = edit->tabStopDistance();
        QTest::keyClick(edit, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(lineHeight() > height);
        QVERIFY(edit->tabStopDistance() > tabs);
        QTest::keyClick(edit, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(lineHeight(), height);
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(edit, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(shown(), 72);
        QTest::keyClick(edit, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(shown(), 48); // one step back from the largest
        QTest::keyClick(edit, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(shown(), 8);
        QCOMPARE(edit->font(), unzoomed);

        // The keypad's plus and minus with Ctrl zoom too; as X sends them, they carry their sign
        // as text, which the pane must not type.
        const UnicodeString table = Form1->Memo1->Text();
        const auto keypad = [edit](Qt::Key key, const char *sign) {
            QTest::sendKeyEvent(QTest::Click, edit, key, QString::fromLatin1(sign),
                                Qt::ControlModifier | Qt::KeypadModifier);
        };
        keypad(Qt::Key_Plus, "+");
        QCOMPARE(shown(), 9);
        keypad(Qt::Key_Plus, "+");
        keypad(Qt::Key_Minus, "-");
        QCOMPARE(shown(), 9);
        QVERIFY(Form1->Memo1->Text() == table);
        QVERIFY(!edit->document()->isUndoAvailable());
    }

    // The clipboard gets the pane's own text, line breaks as LF; pasting puts it back.
    void copyGivesTheTextAsItIs()
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo1");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QString table;
        for (int row = 0; row < TableRows; ++row)
            table += Q(BuildTableRow(row)) + "\n";
        QCOMPARE(QGuiApplication::clipboard()->text(), table);

        // Row 5 from its first cell's character to the next code: "\u0005\t37".
        QTextCursor cursor(edit->document()->findBlockByNumber(5));
        cursor.setPosition(cursor.position() + 2);
        cursor.setPosition(cursor.position() + 4, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf16(u"\u0005\t37"));

        // Pasted into the lower pane: the character itself in the text, ▯ on screen.
        auto *lower = m_window->findChild<QPlainTextEdit *>("Memo2");
        lower->setFocus();
        lower->moveCursor(QTextCursor::End);
        QTest::keyClick(lower, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Q(Form1->Memo2->Text()), QString::fromUtf16(u"\u00DAvod\r\n\u0005\t37"));
        QVERIFY(lower->toPlainText().endsWith(QString::fromUtf16(u"\u25AF\t37")));
        // Cutting it again leaves the text as it was.
        QTest::keyClick(lower, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(lower, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(lower, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(lower, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(lower, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(Q(Form1->Memo2->Text()), QString::fromUtf16(u"\u00DAvod\r\n"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf16(u"\u0005\t37"));
    }

    // Edits that Qt replays from its document (undo, redo, a drop) keep the control characters
    // that the pane shows as ▯; one that the user types stays a ▯.
    void editsKeepTheText_data()
    {
        QTest::addColumn<PaneEdit>("edit");
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("expected");
        const auto keys = [](QWidget *widget, const QString &sequence) {
            for (const QString &key : sequence.split(QLatin1Char(',')))
                QTest::keySequence(widget, QKeySequence(key.trimmed()));
        };
        const auto at = [](QPlainTextEdit *edit, int row, int offset) {
            const int position = edit->document()->findBlockByNumber(row).position() + offset;
            Select(edit, position, position);
        };
        const QString table = TableText();
        // Clearing the table takes out its lone LF and CR (codes 10 and 13) as well.
        QTest::newRow("select all, delete") << PaneEdit(
            [=](QPlainTextEdit *upper, QPlainTextEdit *) { keys(upper, "Ctrl+A, Del"); })
                                            << "Memo1" << QString();
        QTest::newRow("select all, backspace") << PaneEdit(
            [=](QPlainTextEdit *upper, QPlainTextEdit *) { keys(upper, "Ctrl+A, Backspace"); })
                                               << "Memo1" << QString();
        QTest::newRow("select to the end from the start, delete")
            << PaneEdit([=](QPlainTextEdit *upper, QPlainTextEdit *) {
                   keys(upper, "Ctrl+Home, Ctrl+Shift+End, Del");
               })
            << "Memo1" << QString();
        QTest::newRow("select all, cut") << PaneEdit([=](QPlainTextEdit *upper, QPlainTextEdit *) {
            keys(upper, "Ctrl+A, Ctrl+X");
        }) << "Memo1" << QString();
        QTest::newRow("select all, delete, undo") << PaneEdit(
            [=](QPlainTextEdit *upper, QPlainTextEdit *) { keys(upper, "Ctrl+A, Del, Ctrl+Z"); })
                                                  << "Memo1" << table;
        QTest::newRow("select all, Enter, undo") << PaneEdit(
            [=](QPlainTextEdit *upper, QPlainTextEdit *) { keys(upper, "Ctrl+A, Return, Ctrl+Z"); })
                                                 << "Memo1" << table;
        QTest::newRow("backspace on code 5, undo")
            << PaneEdit([=](QPlainTextEdit *upper, QPlainTextEdit *) {
                   at(upper, 5, 3);
                   keys(upper, "Backspace, Ctrl+Z");
               })
            << "Memo1" << table;
        QString moved = table;
        moved.remove(moved.indexOf(Q(BuildTableRow(2))), 4);
        const QString row13 = Q(BuildTableRow(13));
        moved.insert(moved.indexOf(row13) + row13.size(), QString::fromUtf16(u"2\t\u0002\t"));
        QTest::newRow("drag of 2, TAB, U+0002, TAB to the end of row 13")
            << PaneEdit([=](QPlainTextEdit *upper, QPlainTextEdit *) {
                   const int row2 = upper->document()->findBlockByNumber(2).position();
                   Select(upper, row2, row2 + 4);
                   const QTextBlock end = upper->document()->findBlockByNumber(13);
                   DragSelection(upper, end.position() + end.length() - 1);
               })
            << "Memo1" << moved;
        QString typed = table;
        typed.insert(table.indexOf(Q(BuildTableRow(1))) + 3, QString::fromUtf16(u"\u25AFž"));
        QTest::newRow("a ▯ typed and ž put in by an input method after U+0001")
            << PaneEdit([=](QPlainTextEdit *upper, QPlainTextEdit *) {
                   at(upper, 1, 3);
                   QTest::sendKeyEvent(QTest::Click, upper, Qt::Key_unknown,
                                       QString::fromUtf16(u"\u25AF"), Qt::NoModifier);
                   QInputMethodEvent input;
                   input.setCommitString(QString::fromUtf16(u"ž"));
                   QApplication::sendEvent(upper, &input);
               })
            << "Memo1" << typed;
        const PaneEdit pasteTable = [=](QPlainTextEdit *upper, QPlainTextEdit *lower) {
            keys(upper, "Ctrl+A, Ctrl+C");
            lower->setFocus();
            keys(lower, "Ctrl+A, Ctrl+V");
        };
        QTest::newRow("the table pasted into the lower pane") << pasteTable << "Memo2" << table;
        QTest::newRow("that paste undone")
            << PaneEdit([=](QPlainTextEdit *upper, QPlainTextEdit *lower) {
                   pasteTable(upper, lower);
                   keys(lower, "Ctrl+Z");
               })
            << "Memo2" << QString::fromUtf16(u"\u00DAvod\r\n");
        QTest::newRow("that paste undone and done again")
            << PaneEdit([=](QPlainTextEdit *upper, QPlainTextEdit *lower) {
                   pasteTable(upper, lower);
                   keys(lower, "Ctrl+Z, Ctrl+Shift+Z");
               })
            << "Memo2" << table;
    }

    void editsKeepTheText()
    {
        QFETCH(PaneEdit, edit);
        QFETCH(QString, pane);
        QFETCH(QString, expected);
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        auto *upper = m_window->findChild<QPlainTextEdit *>("Memo1");
        auto *lower = m_window->findChild<QPlainTextEdit *>("Memo2");
        upper->setFocus();
        edit(upper, lower);
        QCoreApplication::processEvents(); // a refusal shows its box from the event loop
        QCOMPARE(m_answerer->texts, QStringList());
        ExpectText(pane == "Memo1" ? static_cast<TMemo *>(Form1->Memo1)
                                   : static_cast<TMemo *>(Form1->Memo2),
                   expected);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(CopyOfPane(pane == "Memo1" ? upper : lower), expected);
    }

    // Pasted or dropped text is held to the pane's capacity as a file is: refused whole, with
    // the error box, the pane as it was.
    void insertionBeyondCapacityIsRefused_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("refused");
        QTest::newRow("paste of a long line") << false << 60'000 << false;
        QTest::newRow("paste of a line too long") << false << 65'537 << true;
        QTest::newRow("drop of a line too long") << true << 65'537 << true;
    }

    void insertionBeyondCapacityIsRefused()
    {
        QFETCH(bool, drop);
        QFETCH(int, length);
        QFETCH(bool, refused);
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo2");
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        const UnicodeString before = Form1->Memo2->Text();
        auto *data = new QMimeData;
        data->setText(QString(length, QLatin1Char('x')));
        QGuiApplication::clipboard()->setMimeData(data);
        if (drop) {
            const QPoint point = edit->cursorRect().center();
            QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(edit->viewport(), &enter);
            QDropEvent event(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(edit->viewport(), &event);
        } else {
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        }
        if (!refused) {
            QCOMPARE(Form1->Memo2->Text().size(), before.size() + size_t(length));
            return;
        }
        QTRY_COMPARE(m_answerer->texts, QStringList{"Text exceeds memo capacity."});
        QVERIFY(Form1->Memo2->Text() == before);
    }

    // A long line pasted is wrapped anywhere from the start, as a long line loaded is: Qt lays it
    // out once, not first at word boundaries.
    void longPastedLineWrapsAnywhere()
    {
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo2");
        edit->setFocus();
        QCOMPARE(edit->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QList<QTextOption::WrapMode> modes; // as each change is about to be laid out
        connect(edit->document(), &QTextDocument::contentsChange, this,
                [&] { modes << edit->wordWrapMode(); });
        QGuiApplication::clipboard()->setText(
            QString(int(MemoWordWrapLimit) + 1, QLatin1Char('x')));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!modes.isEmpty());
        for (QTextOption::WrapMode mode : modes)
            QCOMPARE(mode, QTextOption::WrapAnywhere);
    }
};

QTEST_MAIN(TestWindowEdits)
#include "tst_window_edits.moc"
