// Work that takes a while: a large document loaded or pasted shows the busy pointer and a progress
// window, the pane shows its old text until the new one is whole, nothing the user or a screen
// reader does runs in between, and the pointer comes back, also before an error box.
#include "MainWindowFixture.h"

#include "Announcer.h"
#include "BusyWork.h"
#include "Exceptions.h"
#include "MemoAccessible.h"

#include <QAccessible>
#include <QProgressBar>
#include <QScopeGuard>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// What the program looked like each time the event loop turned while a test's step ran.
class WorkWatcher : public QObject
{
public:
    // `during` runs at the first turn that finds the progress window up.
    WorkWatcher(QPlainTextEdit *pane, std::function<void()> during = {})
        : paneLength(pane->document()->characterCount())
        , m_pane(pane)
        , m_during(std::move(during))
    {
        qApp->installEventFilter(this);
        m_poll.setInterval(0);
        connect(&m_poll, &QTimer::timeout, this, [this] { Look(); });
        m_poll.start();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show
            && watched->objectName() == QLatin1String("ProgressWindow"))
            ++windowsShown;
        if (event->type() == QEvent::Paint && watched == m_pane->viewport())
            paneLengths << m_pane->document()->characterCount();
        return false;
    }

    QStringList titles, texts; // of the progress window, at each turn it was up
    QList<int> values;         // of its bar
    QList<int> cursors;        // the override cursor's shape, -1 for none
    // The length of the pane's text at the start, and at each time it was painted.
    const int paneLength;
    QList<int> paneLengths;
    qsizetype paneLengthsAtLast = -1;
    bool seen = false;
    int windowsShown = 0;
    int creditPosAtFirst = -1;
    int creditPosAtLast = -1;

private:
    void Look()
    {
        QWidget *window = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("ProgressWindow") && top->isVisible())
                window = top;
        if (!window)
            return;
        titles << window->windowTitle();
        texts << window->findChild<QLabel *>("ProgressText")->text();
        values << window->findChild<QProgressBar *>("ProgressBar")->value();
        const QCursor *cursor = QGuiApplication::overrideCursor();
        cursors << (cursor ? int(cursor->shape()) : -1);
        QVERIFY(window->isModal());
        if (!seen) {
            seen = true;
            creditPosAtFirst = CreditPos;
            if (m_during)
                m_during();
        }
        paneLengthsAtLast = paneLengths.size();
        creditPosAtLast = CreditPos;
    }

    QPlainTextEdit *m_pane;
    std::function<void()> m_during;
    QTimer m_poll;
};

// Here a text shows its progress from 4 Mi units on, four pieces of it: the suite's work then
// takes a fraction of a second, and the bar still moves.
constexpr size_t kProgressFrom = size_t(4) << 20;

// Lines of C++ long enough to show their progress, as a file holds them; with `control`, a
// control character in every line, which the pane shows as the symbol.
QByteArray LargeDocument(bool control)
{
    const QByteArray line = control ? QByteArray("\tsum += value[i]; \x01 // weighted\n")
                                    : QByteArray("\tsum += value[i] * weight; // weighted\n");
    QByteArray text;
    text.reserve(qsizetype(kProgressFrom) + line.size());
    while (size_t(text.size()) < kProgressFrom)
        text += line;
    return text;
}

QString AsPaneText(const QByteArray &document)
{
    return QString::fromLatin1(document).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// The text changes of the panes that reach the accessibility bus: "+at:text" for text put in,
// "-at:length" for text taken out.
QStringList g_heard;

void Hear(QAccessibleEvent *event)
{
    if (!qobject_cast<QPlainTextEdit *>(event->object()))
        return;
    if (event->type() == QAccessible::TextInserted) {
        const auto *insert = static_cast<QAccessibleTextInsertEvent *>(event);
        g_heard
            << QStringLiteral("+%1:%2").arg(insert->changePosition()).arg(insert->textInserted());
    } else if (event->type() == QAccessible::TextRemoved) {
        const auto *remove = static_cast<QAccessibleTextRemoveEvent *>(event);
        g_heard << QStringLiteral("-%1:%2")
                       .arg(remove->changePosition())
                       .arg(remove->textRemoved().size());
    } else if (event->type() == QAccessible::TextUpdated) {
        g_heard << QStringLiteral("updated");
    }
}

// Qt tells what screen readers hear only while one listens: as if one did.
void ListenAsAScreenReader(bool listen)
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(listen);
}

// What a screen reader reads of a pane.
QString ReadByScreenReader(QWidget *pane)
{
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(pane)->textInterface();
    return text->text(0, text->characterCount());
}

void PressByScreenReader(QWidget *button)
{
    QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
}

} // namespace

class TestWindowProgress : public MainWindowFixture
{
    Q_OBJECT

    QPlainTextEdit *Pane(const char *name) { return m_window->findChild<QPlainTextEdit *>(name); }

    bool m_pointerBackAtBox = false; // what the error box found

    // A long work seen through: its window the whole time with the pointer busy, a bar that
    // moved, the pane painted only with the text it had when the step began, the credit line
    // going on.
    static void ExpectShownWork(const WorkWatcher &work, const QString &text)
    {
        QCOMPARE(work.windowsShown, 1);
        QVERIFY(work.titles.size() >= 2);
        QCOMPARE(work.titles.front(), QStringLiteral("ASCII tabulka"));
        QVERIFY(work.titles.count(work.titles.front()) == work.titles.size());
        QCOMPARE(work.texts.front(), text);
        QVERIFY(work.texts.count(text) == work.texts.size());
        QVERIFY(std::is_sorted(work.values.begin(), work.values.end()));
        QVERIFY(work.values.back() > work.values.front());
        QCOMPARE(work.cursors.count(int(Qt::WaitCursor)), work.cursors.size());
        const QList<int> painted = work.paneLengths.first(work.paneLengthsAtLast);
        QCOMPARE(painted.count(work.paneLength), painted.size());
        QVERIFY(work.creditPosAtLast != work.creditPosAtFirst);
    }

    // A letter typed into the pane after a change is heard as Qt's editor tells it: the change
    // left Qt's own telling as it was.
    static void ExpectTypingHeard(QPlainTextEdit *pane)
    {
        g_heard.clear();
        pane->setFocus();
        QTest::keyClick(pane, Qt::Key_X);
        QCOMPARE(g_heard.size(), 1);
        QVERIFY2(g_heard.front().startsWith(u'+') && g_heard.front().endsWith(":x"),
                 qPrintable(g_heard.front()));
    }

    static void ExpectOver()
    {
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY(top->objectName() != QLatin1String("ProgressWindow"));
    }

private slots:
    void initTestCase()
    {
        BusyWork::SetProgressFrom(kProgressFrom);
        // Before any pane: the panes' own handler passes what it lets through on to this one.
        QAccessible::installUpdateHandler(&Hear);
    }

    void largeFileShowsItsProgress_data()
    {
        QTest::addColumn<bool>("control");
        QTest::newRow("shown as it is") << false;
        QTest::newRow("with control characters") << true;
    }

    // The fragments in place of the table: the table stays on screen until they are in, and a
    // screen reader's press of the table button or edit of the introduction is not taken.
    void largeFileShowsItsProgress()
    {
        QFETCH(bool, control);
        const QByteArray document = LargeDocument(control);
        Write("t11_Butt2.txt", document);
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        const UnicodeString introduction = Form1->Memo2->Text();
        WorkWatcher work(Pane("Memo1"), [&] {
            PressByScreenReader(m_window->findChild<QPushButton *>("Button1"));
            QAccessible::queryAccessibleInterface(Pane("Memo2"))
                ->editableTextInterface()
                ->insertText(0, QStringLiteral("x"));
        });
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        ExpectShownWork(work, QStringLiteral("t11_Butt2.txt"));
        ExpectOver();
        QCOMPARE(Q(Form1->Memo1->Text()), AsPaneText(document));
        QVERIFY(Form1->Memo2->Text() == introduction);
        QVERIFY(m_answerer->texts.isEmpty());
    }

    // With a screen reader, a long change is heard as it is seen: the old text read until the new
    // one is whole, then one change, cut to a screenful of text, and the news of it once.
    void screenReadersHearTheChangeWhole_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::newRow("the fragments over the table") << false;
        QTest::newRow("a paste at the end of the introduction") << true;
    }

    void screenReadersHearTheChangeWhole()
    {
        QFETCH(bool, paste);
        ListenAsAScreenReader(true);
        const auto inactive = qScopeGuard([] { ListenAsAScreenReader(false); });
        QStringList news;
        connect(Announcer::Of(m_window), &Announcer::Announced, this,
                [&news](const QString &text) { news << text; });
        const QByteArray document = LargeDocument(false);
        QPlainTextEdit *pane = Pane(paste ? "Memo2" : "Memo1");
        if (!paste)
            QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        QTRY_COMPARE(news.size(), paste ? 0 : 1);
        news.clear();
        const QString before = ReadByScreenReader(pane);
        QString readDuring;
        qsizetype heardDuring = -1;
        WorkWatcher work(pane, [&] {
            readDuring = ReadByScreenReader(pane);
            heardDuring = g_heard.size();
        });
        g_heard.clear();
        if (paste) {
            QGuiApplication::clipboard()->setText(QString::fromLatin1(document));
            pane->setFocus();
            pane->moveCursor(QTextCursor::End);
            QTest::keySequence(pane, QKeySequence::Paste);
        } else {
            Write("t11_Butt2.txt", document);
            QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        }
        QVERIFY(work.seen);
        QCOMPARE(readDuring, before);
        QCOMPARE(heardDuring, 0);
        const QString told = QString::fromLatin1(document.left(MemoAccessible::kToldUnits));
        const QStringList whole =
            paste ? QStringList{QStringLiteral("+%1:%2").arg(before.size()).arg(told)}
                  : QStringList{QStringLiteral("-0:%1").arg(before.size()),
                                QStringLiteral("+0:") + told};
        QCOMPARE(g_heard, whole);
        QCOMPARE(ReadByScreenReader(pane).size(), (paste ? before.size() : 0) + document.size());
        // The news once: of the whole pane, what a load or a paste has made of it.
        QTRY_COMPARE(news.size(), 1);
        const int lines = paste ? Form1->Memo2->Lines()->Count() : Form1->Memo1->Lines()->Count();
        QCOMPARE(
            news.front(),
            QStringLiteral("Pole %1: nový text, %2 řádků.").arg(pane->accessibleName()).arg(lines));
        ExpectTypingHeard(pane);
    }

    // The table over a large text: heard as one change, a screenful of each side of it.
    void tableOverALargeTextIsHeardWhole()
    {
        ListenAsAScreenReader(true);
        const auto inactive = qScopeGuard([] { ListenAsAScreenReader(false); });
        Write("t11_Butt2.txt", LargeDocument(false));
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        g_heard.clear();
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        const QString table = ReadByScreenReader(Pane("Memo1"));
        QCOMPARE(g_heard, QStringList({QStringLiteral("-0:%1").arg(MemoAccessible::kToldUnits),
                                       QStringLiteral("+0:") + table}));
        ExpectTypingHeard(Pane("Memo1"));
    }

    // Closing the window while the load is under way (Alt+F4) is kept and done once it is
    // over: the program does not end in the middle of it.
    void closeDuringALoadWaitsForIt()
    {
        Write("t11_Butt2.txt", LargeDocument(false));
        bool visibleAfterClose = false;
        WorkWatcher work(Pane("Memo1"), [&] {
            m_window->close();
            visibleAfterClose = m_window->isVisible();
        });
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        QVERIFY(work.seen);
        QVERIFY(visibleAfterClose);
        QCOMPARE(Q(Form1->Memo1->Text()), AsPaneText(LargeDocument(false)));
        QTRY_VERIFY(!m_window->isVisible());
        ExpectOver();
    }

    // A handler that runs while the load turns the event loop (a timer's) changes no pane:
    // refused with the platform's error, the load's text whole.
    void panesUnchangedDuringALoad()
    {
        Write("t11_Butt2.txt", LargeDocument(false));
        const UnicodeString introduction = Form1->Memo2->Text();
        QStringList refused;
        WorkWatcher work(Pane("Memo1"), [&] {
            const std::function<void()> changes[] = {
                [] { Form1->Memo1->SetText(u"x"); },
                [] { Form1->Memo2->Lines()->Add(u"x"); },
                [] { Form1->Memo2->Lines()->LoadFromFile(u"t11_uvod.txt"); },
            };
            for (const auto &change : changes) {
                try {
                    change();
                } catch (const Exception &e) {
                    refused << Q(e.Message());
                }
            }
        });
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        QVERIFY(work.seen);
        QCOMPARE(refused,
                 QStringList(3, "Cannot change the text while a long operation is in progress"));
        QCOMPARE(Q(Form1->Memo1->Text()), AsPaneText(LargeDocument(false)));
        QVERIFY(Form1->Memo2->Text() == introduction);
    }

    // A paste as large, into the introduction: one step of undo.
    void largePasteShowsItsProgress()
    {
        const QByteArray document = LargeDocument(false);
        const UnicodeString introduction = Form1->Memo2->Text();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(document));
        QPlainTextEdit *lower = Pane("Memo2");
        lower->setFocus();
        lower->moveCursor(QTextCursor::End);
        WorkWatcher work(lower);
        QTest::keySequence(lower, QKeySequence::Paste);
        ExpectShownWork(work, QStringLiteral("Vkládání textu"));
        ExpectOver();
        QCOMPARE(Q(Form1->Memo2->Text()), Q(introduction) + AsPaneText(document));
        QTRY_VERIFY(lower->hasFocus());
        QTest::keySequence(lower, QKeySequence::Undo);
        QVERIFY(Form1->Memo2->Text() == introduction);
        ExpectOver();
    }

    // Below a second's work, no window: only the pointer, for as long as the work takes.
    void smallWorkShowsNoProgress()
    {
        WorkWatcher work(Pane("Memo1"));
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        QGuiApplication::clipboard()->setText(QStringLiteral("frag"));
        QTest::keySequence(Pane("Memo2"), QKeySequence::Paste);
        QTest::keySequence(Pane("Memo2"), QKeySequence::Undo);
        QCOMPARE(work.windowsShown, 0);
        ExpectOver();
    }

    // The error box of a load comes with the pointer back.
    void failedLoadGivesThePointerBack()
    {
        QFile::remove("t11_Butt2.txt");
        m_answerer->onShown = [this] {
            m_pointerBackAtBox = QGuiApplication::overrideCursor() == nullptr;
        };
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        QCOMPARE(m_answerer->texts.size(), 1);
        QVERIFY(m_pointerBackAtBox);
        ExpectOver();
    }
};

QTEST_MAIN(TestWindowProgress)
#include "tst_window_progress.moc"
