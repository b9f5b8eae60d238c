// The windowing layer with small forms of its own: a pane's text as the user and the program change
// it, its capacity, its tips.
#include "PlatformFixture.h"

class TestPlatformPanes : public QObject
{
    Q_OBJECT

private slots:
    // As the program does at start (RunProgram), so that reads can tell an open writer.
    void initTestCase() { AllowReadLeases(); }
    void init() { m_app = std::make_unique<TApplication>(); }
    void cleanup() { m_app.reset(); }

    void memoKeepsItsTextExactly()
    {
        TMemoForm form(nullptr);
        ReadForm(&form, kMemoForm);
        TMemo &memo = *form.Memo;

        memo.SetText(u"a\nb\rc\u0001\r\nd");
        QCOMPARE(Q(memo.Text()), QStringLiteral("a\nb\rc\u0001\r\nd"));
        QCOMPARE(memo.Lines()->Count(), 2);
        QCOMPARE(Q(memo.Lines()->Strings(0)), QStringLiteral("a\nb\rc\u0001"));

        // A line added to text without a closing break starts a line of its own.
        memo.Lines()->Add(u"e");
        QCOMPARE(Q(memo.Text()), QStringLiteral("a\nb\rc\u0001\r\nd\r\ne\r\n"));
        QCOMPARE(memo.Lines()->Count(), 3);

        memo.SetText(UnicodeString(u"before\0after", 12));
        QCOMPARE(Q(memo.Text()), QStringLiteral("before"));

        auto *edit = form.Window()->findChild<QPlainTextEdit *>("Memo");
        QVERIFY(edit);
        memo.SetText(u"x\ny\r\nz");
        QCOMPARE(edit->document()->blockCount(), 2);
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

        memo.SetText(u"10\t\n\t\r\n");
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, "ab");
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(edit, "c");
        QCOMPARE(Q(memo.Text()), QStringLiteral("10\t\n\t\r\nab\r\n\r\nc"));

        // Deleting across breaks removes both of their code units.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(Q(memo.Text()), QStringLiteral("10\t\n\t\r\nab"));

        edit->selectAll();
        QTest::keyClicks(edit, "new");
        QCOMPARE(Q(memo.Text()), QStringLiteral("new"));
    }
    void textBeyondCapacityIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("too many lines") << "lines";
        QTest::newRow("1 TiB, sparse") << "sparse";
        QTest::newRow("a byte over the largest size") << "size";
        // The program's own text is held to the same as a file's.
        QTest::newRow("set, a line too long") << "set";
        QTest::newRow("added, a line too long") << "add";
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
        if (kind == "lines")
            file.write(QByteArray(int(MemoBudget / MemoLineCost) + 1, '\n'));
        else
            QVERIFY(file.resize(kind == "sparse" ? qint64(1) << 40 : qint64(MemoMaxFileBytes) + 1));
        file.close();
        TMemoForm form(nullptr);
        ReadForm(&form, kMemoForm);
        form.Memo->SetText(u"");
        const UnicodeString tooLong(MemoMaxLine + 1, u'a');
        try {
            if (kind == "set")
                form.Memo->SetText(tooLong);
            else if (kind == "add")
                form.Memo->Lines()->Add(tooLong);
            else
                form.Memo->Lines()->LoadFromFile(u"doc.txt");
            QFAIL("put in");
        } catch (const EInvalidOperation &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Text exceeds memo capacity"));
        }
        QVERIFY(form.Memo->Text().empty());
        QCOMPARE(form.Window()->findChild<QPlainTextEdit *>("Memo")->toPlainText(), QString());
    }
    // The panes find Qt's tooltips by the name of Qt's private class for them.
    void qtTooltipIsAQTipLabel()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QToolTip::showText(window.mapToGlobal(QPoint(20, 20)), QStringLiteral("tip"), &window);
        const QWidgetList windows = QApplication::topLevelWidgets();
        QVERIFY(std::any_of(windows.begin(), windows.end(), [](const QWidget *tip) {
            return tip->inherits("QTipLabel") && tip->isVisible();
        }));
        QToolTip::hideText();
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
        pane->insertPlainText(QString(int(MemoWordWrapLimit), 'y')); // typed or pasted
        QCOMPARE(pane->wordWrapMode(), QTextOption::WrapAnywhere);
    }

private:
    std::unique_ptr<TApplication> m_app;
};

QTEST_MAIN(TestPlatformPanes)
#include "tst_platform_panes.moc"
