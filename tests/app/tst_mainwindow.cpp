/*
 * Runs the program's main window under Qt Test and checks it from outside. Before a test function
 * or data row, init() makes a temporary folder the current one, writes two small documents there
 * and starts the application. The tests then send key, mouse, wheel, drag and tooltip events to
 * the widgets found by object name. Results are read on two sides: the text the form's memos hold,
 * with CRLF and raw control characters, and what Qt shows, meaning the document, clipboard,
 * accessible tree or grabbed pixels. Form1, the credit ticker's position and colour, the
 * clipboard, the palette and the current folder are process-wide, so a test that needs a certain
 * value sets it first. A test that needs another start resets m_app, changes the files or palette,
 * and calls Start() again.
 */
#include "Announcer.h"
#include "Application.h"
#include "CreditTicker.h"
#include "ErrorBoxAnswerer.h"
#include "Exceptions.h"
#include "FormLoading.h"
#include "FormReader.h"
#include "MemoDocument.h"
#include "MemoText.h"
#include "PaneTesting.h"
#include "Random.h"
#include "TableReference.h"
#include "TableRow.h"
#include "TestText.h"
#include "Unit1.h"

#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>
#include <QWheelEvent>
#include <QtTest>
#include <functional>

// Keeps the rectangle of every paint event a widget gets.
class PaintSpy : public QObject
{
public:
    // The watched widget is also the parent, so the spy dies with it at the latest. The list
    // belongs to the caller and is held by reference, so it has to outlive the spy.
    PaintSpy(QWidget *widget, QList<QRect> &rects) : QObject(widget), m_rects(rects)
    {
        widget->installEventFilter(this);
    }
    // Sees an event before the widget does. The type is checked before the cast, because a QEvent
    // of another type is no QPaintEvent.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_rects << static_cast<QPaintEvent *>(event)->rect();
        // False lets the event go on to the widget; true would swallow the paint, and the test
        // would change what it measures.
        return false;
    }

private:
    QList<QRect> &m_rects;
};

namespace {

// The table as the upper pane holds it.
QString TableText()
{
    // Needs no window, so data functions can call it before init() has started one. The text ends
    // with a line break, which is why splitting it gives one empty piece more than there are rows.
    QString table;
    for (int row = 0; row < TableRows; ++row)
        table += Q(BuildTableRow(row)) + QStringLiteral("\r\n");
    return table;
}

// A pane's text, and its lines, are what is expected.
void ExpectText(TMemo *memo, const QString &expected)
{
    // A failing QCOMPARE returns from this helper alone, not from the test that called it. A
    // caller that has more to do must ask QTest::currentTestFailed() itself.
    QCOMPARE(Q(memo->Text()), expected);
    // Splitting counts one piece more than there are line breaks: "a\r\nb\r\n" gives "a", "b" and
    // an empty piece, while "ab\r\nc" gives two pieces. The empty piece after a final break is no
    // line of the memo, so it goes. An empty text gives a single empty piece and so ends as 0
    // lines.
    QStringList lines = expected.split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty())
        lines.removeLast();
    QCOMPARE(memo->Lines()->Count(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(Q(memo->Lines()->Strings(i)), lines[i]);
}

using PaneEdit = std::function<void(QPlainTextEdit *upper, QPlainTextEdit *lower)>;

// The tip a pane shows at its caret, where one is shown.
QLabel *CaretTip()
{
    // The tip is a top-level widget and no child of the window, so it is looked up among the
    // application's windows by object name. A hidden one does not count, which lets tests wait for
    // null as the sign that the tip has gone.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("MemoTip") && widget->isVisible())
            return qobject_cast<QLabel *>(widget);
    return nullptr;
}

QString CaretTipText()
{
    // Without a tip this is a null string, in which no figures are found, so a QTRY check can poll
    // it while the tip is being replaced.
    return CaretTip() ? CaretTip()->text() : QString();
}

} // namespace

// Lets the function type be a column of test data, which QtTest keeps by meta type. The macro
// specialises a template of Qt's and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(PaneEdit)

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before every test function and again before every data row, so no row sees
    // the edits of the one before. The order matters: the form reads its introduction from the
    // current folder while it starts, and an error box may open during that start, so folder,
    // files and answerer come before Start().
    void init()
    {
        // Each test runs in a folder of its own with the two documents.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        // A UTF-8 byte order mark, then C3 9A for Ú. The v after the escape is no hex digit, so
        // the escape ends where it should; a letter from a to f there would be taken into it.
        Write("t11_uvod.txt", "\xEF\xBB\xBF\xC3\x9Avod\n");
        // No byte order mark here: the lone byte 9A is š in Windows-1250, and
        // fragmentsAndTableReplaceEachOther expects it read as that.
        Write("t11_Butt2.txt", "frag\x9Ament\n");
        m_answerer = std::make_unique<ErrorBoxAnswerer>();
        Start();
    }

    void cleanup()
    {
        // The application goes first, while the answerer still stands ready for a box. Form1 is a
        // global that m_app.reset() does not clear, so it is set to null by hand. The folder
        // stays, as it is still the current one, until the next init() assigns another.
        m_app.reset();
        Form1 = nullptr;
        m_answerer.reset();
    }

    // Pixels inside the window at scale 1. The numbers fit together: Button1 ends at 8 + 498 =
    // 506, six before Button2 at 512, and Button2 ends at 512 + 272 = 784, the right edge of both
    // panes (8 + 776). The lower pane starts at 472, one pixel under the buttons' end at 447 + 24
    // = 471.
    void layoutAfterCreate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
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
        // The geometries of the data rows hold for an unscaled form only, so a scaled screen shows
        // up here as the cause. The form's width and height are those of the window with its
        // frame.
        QCOMPARE(Form1->ScaleFactor(), 1.0);
        QCOMPARE(QSize(Form1->Width(), Form1->Height()), QSize(800, 600));
        QCOMPARE(m_window->frameGeometry().size(), QSize(800, 600));
    }

    // What the user finds before touching anything: an empty upper pane, the introduction below,
    // no error box, and the focus in the upper pane.
    void startState()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("ASCII tabulka"));
        QVERIFY(Form1->Memo1->Text().empty());
        // The byte order mark is gone and the file's single LF is held as CRLF.
        QCOMPARE(Q(Form1->Memo2->Text()), QString::fromUtf8("Úvod\r\n"));
        QCOMPARE(Form1->Memo2->Font()->Size(), 10);
        // Point sizes come out as pixels at 96 to the inch: 10 points are 10 * 96 / 72 = 13.3, so
        // 13 pixels, and the 8 points of the upper pane are 10.7, so 11.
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
        QCOMPARE(QFontMetrics(m_window->font()).height(), 13);
        QCOMPARE(Form1->Memo1->Font()->Size(), 8);

        // The focus arrives with the window's activation, through the event loop, so it is waited
        // for.
        QTRY_COMPARE(QApplication::focusWidget(), m_window->findChild<QWidget *>("Memo1"));
        const QWidgetList windows = QApplication::topLevelWidgets();
        // The main window is the one visible top-level widget: no tip, box or helper window stands
        // beside it.
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](QWidget *w) { return w->isVisible(); }),
                 1);
    }

    void icons()
    {
        // The window's own icon from its description, and the program's at every size.
        // The sizes come from the build, which renders the icons at them.
        const auto squares = [](std::initializer_list<int> sides) {
            // The build passes the sizes as a comma-separated list in a macro, which fits an
            // initializer list; each side becomes a square.
            QList<QSize> sizes;
            for (int side : sides)
                sizes << QSize(side, side);
            return sizes;
        };
        QCOMPARE(m_window->windowIcon().availableSizes(), squares({ASCII_WINDOW_ICON_SIZES}));
        QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        // Sorted by width, so the order in which the program's icon reports its sizes does not
        // matter. The window's icon above is compared in the order it gives.
        std::sort(sizes.begin(), sizes.end(),
                  [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(sizes, squares({ASCII_ICON_SIZES}));
        const QImage program = QApplication::windowIcon().pixmap(QSize(48, 48)).toImage();
        QCOMPARE(program.size(), QSize(48, 48));
        // An opaque middle shows that the icon was really drawn at 48 pixels; an empty pixmap
        // would have the right size too.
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
        // Asks through the interface that assistive tools use, not through the widget's own
        // properties, so what Qt makes of the names is tested as well. QTEST compares with the
        // column of the current data row.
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
        // The window's name followed by the names of its direct children: 1 + 4 = 5 entries for
        // two panes and two buttons. A label added for the credit line would make it 6.
        const auto tree = [window] {
            QStringList names{window->text(QAccessible::Name)};
            for (int i = 0; i < window->childCount(); ++i)
                names << window->child(i)->text(QAccessible::Name);
            return names;
        };
        const QStringList before = tree();
        QCOMPARE(before.size(), 5);
        // A pass of the credit line takes 20 ticks, so 25 go past its end and into the next pass.
        for (int tick = 0; tick < 25; ++tick)
            DrawCreditChar();
        QCoreApplication::processEvents();
        QCOMPARE(tree(), before);
    }

    // Tab walks the list forwards to the Memo1 at its end, which closes the circle. Shift+Tab then
    // walks back from there, starting at index 5 - 2 = 3, Button2, down to the first entry.
    void keyboardFocusCycle()
    {
        const QStringList order = {"Memo1", "Memo2", "Button1", "Button2", "Memo1"};
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), order[0]);
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
        }
        for (int i = order.size() - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
        }
        // On a button the arrows move the focus too.
        Form1->Button1->SetFocus();
        // Down and Up go to the next and previous button; Left from the first button goes on to
        // the lower pane, the one before it in the tab order.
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

    // The signal count and the pane are checked together. One click exactly shows that a key is
    // not handled twice, on press and on release, and 32 lines show that the click reached the
    // form's handler.
    void keysOnButtons()
    {
        QFETCH(int, key);
        QFETCH(bool, clicks);
        auto *button = m_window->findChild<QPushButton *>("Button1");
        QSignalSpy clicked(button, &QPushButton::clicked);
        Form1->Button1->SetFocus();
        QTest::keyClick(button, Qt::Key(key));
        QCOMPARE(clicked.count(), clicks ? 1 : 0);
        QCOMPARE(Form1->Memo1->Lines()->Count(), clicks ? 32 : 0);
    }

    // The counterpart of keysOnButtons: with the focus in a pane, Return must neither press a
    // button nor move the focus. The break it types is held as CRLF.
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

    // Checks both the text and what the run leaves in the globals: the row and column counters
    // stand one past their last values, 32 and 8, and RowText still holds the last row, 31.
    void tableFillsTheUpperPane()
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        QString expected;
        for (int row = 0; row < TableRows; ++row)
            expected += Q(BuildTableRow(row)) + QStringLiteral("\r\n");
        QCOMPARE(Q(Form1->Memo1->Text()), expected);
        // Counted by hand: the codes 0 to 255 have 10 + 180 + 468 = 658 digits, each of the 256
        // cells adds a tab, its character and another tab, 768 in all, and 32 rows end in two
        // units of line break: 658 + 768 + 64 = 1490.
        QCOMPARE(expected.size(), 1490);
        QCOMPARE(Form1->Memo1->Lines()->Count(), 32);
        QCOMPARE(Form1->Memo1->Font()->Size(), 8);
        QCOMPARE(TableRow, 32);
        QCOMPARE(TableColumn, 8);
        QCOMPARE(Q(RowText), Q(BuildTableRow(31)));

        // Shown as 32 lines: the raw LF and CR of rows 10 and 13 do not break them.
        auto *memo1 = m_window->findChild<QPlainTextEdit *>("Memo1");
        // One block more than there are rows, because the break after the last row opens an empty
        // block.
        QCOMPARE(memo1->document()->blockCount(), 33);
        // All of them fit: the caret at the end needs no scrolling, row 0 stays in view.
        QCOMPARE(memo1->verticalScrollBar()->value(), 0);

        // Again, over text the user typed: the same 32 lines, not 64.
        Form1->Memo1->Lines()->Add(u"typed");
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        QCOMPARE(Q(Form1->Memo1->Text()), expected);
    }

    // The inspector over a cell of the table, and nowhere else: not over fragments, a row the
    // user edited, the blank after a row, or the lower pane.
    void inspectorOverTableCells_data()
    {
        // Offsets count from the start of the shown line. Row 8 holds the codes 8, 40, 72, 104,
        // 136, 168, 200 and 232. The cells before 232 take 4 + 5 + 5 + 6 + 6 + 6 + 6 = 38 units
        // and "232" with its tab 4 more, so è stands at 42. In row 1 the cell of 65 starts at 9,
        // so offset 10 is its digit 5: the digits belong to the cell as well.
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
            // One letter at the row's end leaves the character at offset 42 where it was, but the
            // row is no longer the table's, so the tip must stay away from the whole row.
            QTextCursor end(edit->document()->findBlockByNumber(line));
            end.movePosition(QTextCursor::EndOfBlock);
            edit->setTextCursor(end);
            QTest::keyClicks(edit, "x");
        }
        const QTextBlock block = edit->document()->findBlockByNumber(line);
        QTextCursor at(block);
        // A block's length counts its separator, so length - 1 is the position after the last
        // character.
        at.setPosition(block.position() + (offset < 0 ? block.length() - 1 : offset));
        // A caret rectangle stands at the left edge of its character. Three pixels to the right
        // lie on the glyph; forty pixels from the row's end lie in the blank beyond it.
        const QRect caret = edit->cursorRect(at);
        // Over the character's middle, or well past the row's end.
        const QPoint point =
            offset < 0 ? caret.center() + QPoint(40, 0) : caret.center() + QPoint(3, 0);
        // The event Qt sends when the pointer has rested for a while, sent directly to the
        // viewport, so that the test neither waits nor moves the real pointer.
        QHelpEvent hover(QEvent::ToolTip, point, edit->viewport()->mapToGlobal(point));
        QApplication::sendEvent(edit->viewport(), &hover);
        if (figures.isEmpty()) {
            QVERIFY2(!QToolTip::isVisible(), qPrintable(QToolTip::text()));
            return;
        }
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().contains(figures), qPrintable(QToolTip::text()));
        // The tip's full text and its accessible side are checked once, for è in row 8; the other
        // row that shows a tip stops at its figures.
        if (line != 8)
            return;
        // The same in the tree that screen readers read, as plain text.
        QWidget *tip = nullptr;
        // QToolTip does not hand out its label, so it is found by the name of Qt's internal class
        // among the visible top-level widgets.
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
        // QToolTip is shared by the whole process, so the tip is put away before another row asks
        // whether one is visible.
        QToolTip::hideText();
    }

    // Two keys for the same tip. Key and modifiers travel as plain integers and are turned back
    // into Qt's types when the key is sent.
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
        // Row 10 starts with "10" and a tab, so three steps reach its character, the line feed. It
        // is shown as a symbol and does not break the row, which is why block 10 is still row 10.
        QTextCursor cursor(edit->document()->findBlockByNumber(10));
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 3); // code 10
        edit->setTextCursor(cursor);
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(CaretTip());
        QVERIFY2(CaretTipText().contains("U+000A LINE FEED"), qPrintable(CaretTipText()));
        QCOMPARE(Q(Form1->Memo1->Lines()->Strings(10)), Q(BuildTableRow(10))); // nothing typed
    }

    // The caret at code `code`'s digits in the table.
    QPlainTextEdit *CaretAtCode(int code)
    {
        // Makes the table first, so the caller's setup need not. This click also sets off what a
        // click on the table button announces, which screenReadersHearWhatHappens counts.
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo1");
        edit->setFocus();
        // The table runs down its columns, 32 codes in each, so the row is the remainder: 231 % 32
        // = 7 and 232 % 32 = 8. The tab in the search ends the match at the code's last digit, and
        // the codes before it in the row are smaller, so none of them can end in it.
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
        // The letter is sent as the text of a key event without a key code, so the test does not
        // depend on a keyboard layout that has ř.
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("ř"));
        QApplication::sendEvent(edit, &typed);
        // The tip tells of the character after the caret, so the caret steps back in front of the
        // letter just typed.
        edit->moveCursor(QTextCursor::Left);
        QTest::keyClick(edit, Qt::Key_F1);
        QTRY_VERIFY(CaretTip());
        const QString tip = CaretTipText();
        // The same letter is a different byte in each code page: F8 is 15 * 16 + 8 = 248 in
        // Windows-1250, FD is 253 in CP852, and CP437 has none. The parts include the tip's table
        // markup, so that a value is matched together with its own code page; a change to that
        // markup has to be made here too.
        for (const char *part : {"U+0159 LATIN SMALL LETTER R WITH CARON", "UTF-8 C5 99",
                                 "Windows-1250</td><td style='white-space:pre'>F8 (248)",
                                 "CP852</td><td style='white-space:pre'>FD (253)",
                                 "CP437</td><td style='white-space:pre'>není"})
            QVERIFY2(tip.contains(QString::fromUtf8(part)), qPrintable(tip));
    }

    // A tip shown at the caret follows it, and goes as tips do.
    void inspectorFollowsTheCaret_data()
    {
        // The start is the first digit of 231, in row 7. Down keeps the column and reaches 232 in
        // row 8, whose cells are as wide; one step Right stays in the cell of 231.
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
            // One notch of the wheel is 120 units of angle, and negative turns it down. No
            // modifier is held, so this scrolls and does not zoom.
            const QPoint middle = edit->viewport()->rect().center();
            QWheelEvent wheel(middle, edit->viewport()->mapToGlobal(middle), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(edit->viewport(), &wheel);
        }
        if (shows.isEmpty()) {
            // Waits, since a tip may close only when later events are handled. The cases that keep
            // the tip wait for the new text in the same way.
            QTRY_VERIFY(!CaretTip());
            return;
        }
        QTRY_VERIFY2(CaretTipText().contains(shows), qPrintable(CaretTipText()));
    }

    // A click on the open tip goes to the text under it.
    void clickOnTheTipReachesThePane()
    {
        // The click is judged by where it puts the caret, so the target is worked out before the
        // click, while the tip is still open and can be measured.
        QPlainTextEdit *edit = CaretAtCode(70);
        QTest::keyClick(edit, Qt::Key_F1);
        QTRY_VERIFY(CaretTip());
        QWidget *tip = CaretTip();
        const QPoint onTip = tip->rect().center();
        const QPoint inPane = edit->viewport()->mapFromGlobal(tip->mapToGlobal(onTip));
        // The tip is a window of its own and could lie partly outside the pane. The test means
        // something only if the clicked point is over the pane's text.
        QVERIFY(edit->viewport()->rect().contains(inPane));
        const int expected = edit->cursorForPosition(inPane).position();
        // Were the caret there already, the last comparison would hold even if the tip had
        // swallowed the click.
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
        // The code's one digit and its tab come before the symbol, hence 2.
        const int symbol = edit->textCursor().position() + 2; // "1\t▯"
        int start = 0, end = 0;
        QCOMPARE(
            pane->textInterface()->textAtOffset(symbol, QAccessible::CharBoundary, &start, &end),
            QString::fromUtf8("SOH, začátek záhlaví"));
        // The name is many letters long but stands for one position of the text. The offsets must
        // go on counting the symbol as one, or a reader's place would drift from the caret; the
        // digit two positions before is read as itself.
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
        // Spoken order matters, as a listener hears the start first: the character's name, its
        // Unicode name, the figures, and after them the code pages.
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
        // Connected before CaretAtCode(), whose click on the table button makes the first
        // announcement.
        QSignalSpy announced(Announcer::Of(m_window), &Announcer::Announced);
        QPlainTextEdit *edit = CaretAtCode(1);
        QTRY_COMPARE(announced.size(), 1);
        // takeFirst() empties the list, so that the count of 1 further down stands for the moves
        // of the caret alone.
        QCOMPARE(announced.takeFirst().at(0).toString(),
                 QString::fromUtf8("Pole Tabulka znaků: nový text, 32 řádků."));
        QTest::keyClick(edit, Qt::Key_F1);
        QTRY_VERIFY(CaretTip());
        QTest::keyClick(edit, Qt::Key_Right); // still code 1
        QTest::keyClick(edit, Qt::Key_Right); // its ▯
        QTest::keyClick(edit, Qt::Key_Right); // its TAB
        QTest::keyClick(edit, Qt::Key_Right); // code 33
        // Four steps, one announcement: opening the tip and the three moves inside the cell of
        // code 1 add nothing, and the step to 33 adds one.
        QTRY_COMPARE(announced.size(), 1);
        const QString spoken = announced.front().at(0).toString();
        QVERIFY2(spoken.startsWith(QString::fromUtf8("!. U+0021 EXCLAMATION MARK. dec 33")),
                 qPrintable(spoken));
        // What is announced is the name the tip itself carries, so a reader gets the same words
        // whichever way it learns of the tip.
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
        // The sign picks the key and the size gives the number of presses: -10 is ten times
        // Ctrl+Minus, 0 none.
        for (int i = 0; i < std::abs(zoom); ++i)
            QTest::keyClick(edit, zoom > 0 ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
        // At the largest zoom the cell may lie outside the view, and a caret out of sight has no
        // place on screen to measure.
        edit->ensureCursorVisible();
        // The pointer rests on the character, where a click put the caret.
        const QPoint clicked = edit->viewport()->mapToGlobal(edit->cursorRect().center());
        // The real pointer is placed before F1, because where it rests is what could make the tip
        // close or be covered.
        QCursor::setPos(clicked);
        QTest::keyClick(edit, Qt::Key_F1);
        QTRY_VERIFY(CaretTip());
        const QRect tip = CaretTip()->frameGeometry();
        QVERIFY2(!tip.contains(clicked), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(tip.x())
                                                        .arg(tip.y())
                                                        .arg(tip.width())
                                                        .arg(tip.height())));
        // The tip's geometry is in screen coordinates, so the character's rectangle is mapped to
        // the screen before the two are compared.
        const QRect character(edit->viewport()->mapToGlobal(edit->cursorRect().topLeft()),
                              edit->cursorRect().size());
        QVERIFY(!tip.intersects(character));
        // Moved onto the tip, the pointer leaves the pane: the tip stays.
        QCursor::setPos(tip.center());
        // Both the pointer's position and a move event are given, the event at a point mapped from
        // the tip, so code that goes by either sees the pointer on the tip. The wait after it
        // leaves time for a delayed hiding to happen.
        QTest::mouseMove(edit->viewport(), edit->viewport()->mapFromGlobal(tip.center()));
        QTest::qWait(500);
        QVERIFY(CaretTip());
        QVERIFY(CaretTipText().contains("dec 70 ·"));
    }

    // Over a cell, the menu copies the table's character, what the same byte is in each code
    // page, and the code's forms; the entries have accelerators, and an & shows as one.
    void contextMenuCopiesFromTheTable_data()
    {
        // Captions are compared as the actions hold them, with the & that marks the accelerator.
        // In "&&&#232;" the first two stand for one visible & and the third marks the # as
        // accelerator, so the user reads the reference as it will be copied. One byte gives
        // several characters: 232 is è in the table but Φ in Kamenický.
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
            << 232 << chars << QString::fromUtf8("&Kamenický: Φ") << QString::fromUtf8("Φ");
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
        // A menu asked for from the keyboard refers to the caret, which CaretAtCode() has put on
        // the cell. Sending returns while the menu is still open, so the test can look into it.
        QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, edit->cursorRect().center(),
                                   edit->mapToGlobal(edit->cursorRect().center()));
        QApplication::sendEvent(edit, &keyboard);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QStringList captions;
        QAction *chosen = nullptr;
        // Walks the menu once for two ends: to find the entry inside the right submenu, and to
        // gather the captions as the message of a failure.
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
        // A separator has an empty caption, so one must be there, and more than four captions show
        // that the menu has further entries beside the chosen one. The items of the submenu are
        // counted too.
        QVERIFY2(captions.count(QString()) >= 1 && captions.size() > 4,
                 qPrintable(captions.join('|')));
        chosen->trigger();
        QTEST(QGuiApplication::clipboard()->text(), "copied");
        menu->close();
    }

    // The context menu repairs a selection read in a wrong code page as one undo step, and says
    // where a text looks right.
    void contextMenuRepairsEncoding()
    {
        // The UTF-8 bytes of a Czech phrase, each read as a Windows-1250 character: ř is C5 99 and
        // becomes Ĺ and ™. The second byte of í, AD, is the soft hyphen, which is invisible and
        // therefore written as an escape.
        const QString garbled = QString::fromUtf8("PĹ™Ă\u00ADliĹˇ ĹľluĹĄouÄŤkĂ˝");
        Form1->Memo2->SetText(u"Text: " + garbled.toStdU16String());
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo2");
        edit->setFocus();
        QTextCursor cursor(edit->document());
        // Six is the length of "Text: ". The selection starts behind it, so the repair has to
        // leave those letters alone.
        cursor.setPosition(6);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        // Opens the menu from the keyboard and gives its entries, or an empty list if no menu came
        // up. The menu stays open, so the caller closes it before going on.
        const auto menuEntries = [edit] {
            QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, edit->cursorRect().center(),
                                       edit->mapToGlobal(edit->cursorRect().center()));
            QApplication::sendEvent(edit, &keyboard);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu ? menu->actions() : QList<QAction *>();
        };
        QAction *first = nullptr;
        // value(0) is null for an empty submenu, where indexing would fail. The first proposal is
        // the one tested, and its caption shows the repaired text.
        for (QAction *action : menuEntries())
            if (action->text() == "&Opravit kódování" && action->menu())
                first = action->menu()->actions().value(0);
        QVERIFY(first);
        QCOMPARE(first->text(),
                 QString::fromUtf8("UTF-8 čtené jako Windows-1250: Příliš žluťoučký"));
        first->trigger();
        QApplication::activePopupWidget()->close();
        QCOMPARE(edit->toPlainText(), QString::fromUtf8("Text: Příliš žluťoučký"));
        // A single undo must bring back the whole garbled text; a repair made of a removal and an
        // insertion as separate steps would stop halfway.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->toPlainText(), "Text: " + garbled);

        // Nothing to repair now: the entry says so, disabled.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(edit->toPlainText(), QString::fromUtf8("Text: Příliš žluťoučký"));
        // Moving the caret drops the selection, so this time the menu is asked without one.
        edit->moveCursor(QTextCursor::End);
        QAction *none = nullptr;
        for (QAction *action : menuEntries())
            if (action->text() == QString::fromUtf8("Opravit kódování: text vypadá správně"))
                none = action;
        QVERIFY(none && !none->isEnabled());
        QApplication::activePopupWidget()->close();
    }

    // Zoom changes what a pane shows, never its font; the table button still sets 8 points.
    void zoomInAPane()
    {
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo1");
        // The size the pane shows is read from the widget's font; Memo1's Font() is the size the
        // program set. Zoom must change the first and leave the second at 8.
        const auto shown = [edit] { return QFontInfo(edit->font()).pointSize(); };
        const QFont unzoomed = edit->font();
        edit->setFocus();
        const QPoint middle = edit->viewport()->rect().center();
        // 240 units of angle are two notches of 120, so one event must count as two steps.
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
        // Measured at 9 points. One step up must enlarge both the line and the tab stops, and one
        // step down must give exactly the old height, so nothing may add up over repeated zooming.
        const qreal height = lineHeight(), tabs = edit->tabStopDistance();
        QTest::keyClick(edit, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(lineHeight() > height);
        QVERIFY(edit->tabStopDistance() > tabs);
        QTest::keyClick(edit, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(lineHeight(), height);
        // From 9 points, 30 presses run well past the largest size. The surplus is dropped, not
        // stored: the first Ctrl+Minus already leaves 72, or the size would not be 48 after it.
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(edit, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(shown(), 72);
        QTest::keyClick(edit, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(shown(), 48); // one step back from the largest
        QTest::keyClick(edit, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(shown(), 8);
        // The whole font is compared, not just its size, so a zoom that left another attribute
        // changed would show.
        QCOMPARE(edit->font(), unzoomed);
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
        // As the pane holds it but with LF, the line break of text/plain on the clipboard. The raw
        // LF and CR among the characters of rows 10 and 13 come through unchanged.
        for (int row = 0; row < TableRows; ++row)
            table += Q(BuildTableRow(row)) + "\n";
        QCOMPARE(QGuiApplication::clipboard()->text(), table);

        // Row 5 from its first cell's character to the next code: "\u0005\t37".
        QTextCursor cursor(edit->document()->findBlockByNumber(5));
        // Two positions skip the 5 and its tab. The selection is four long: the character, a tab,
        // 3 and 7.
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
        // The paste lands after the final line break, on the empty last line of the introduction.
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
        // The data are made before init() has started a window, so an edit is kept as a function
        // that gets the panes later. The functions capture by copy, because the helpers here are
        // gone by the time they run.
        QTest::addColumn<PaneEdit>("edit");
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("expected");
        // Plays a list such as "Ctrl+A, Del, Ctrl+Z" in order on one widget; the blanks after the
        // commas are trimmed.
        const auto keys = [](QWidget *widget, const QString &sequence) {
            for (const QString &key : sequence.split(QLatin1Char(',')))
                QTest::keySequence(widget, QKeySequence(key.trimmed()));
        };
        const auto at = [](QPlainTextEdit *edit, int row, int offset) {
            const int position = edit->document()->findBlockByNumber(row).position() + offset;
            Select(edit, position, position);
        };
        const QString table = TableText();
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
        // The expected text is built by hand. Row 2 begins with 2, a tab, U+0002 and a tab, four
        // units, which are removed there. The place in row 13 is looked up after that removal,
        // because everything behind row 2 has moved up by four.
        QString moved = table;
        moved.remove(moved.indexOf(Q(BuildTableRow(2))), 4);
        const QString row13 = Q(BuildTableRow(13));
        moved.insert(moved.indexOf(row13) + row13.size(), QString::fromUtf16(u"2\t\u0002\t"));
        QTest::newRow("drag of 2, TAB, U+0002, TAB to the end of row 13")
            << PaneEdit([=](QPlainTextEdit *upper, QPlainTextEdit *) {
                   const int row2 = upper->document()->findBlockByNumber(2).position();
                   Select(upper, row2, row2 + 4);
                   const QTextBlock end = upper->document()->findBlockByNumber(13);
                   // The end of the block is the last place before the line break, so the dropped
                   // cell joins row 13 and starts no new line.
                   DragSelection(upper, end.position() + end.length() - 1);
               })
            << "Memo1" << moved;
        QString typed = table;
        // Three units into row 1 lie just behind U+0001. A typed ▯ now stands next to the symbol
        // shown for that character: on screen they look the same, but in the text one is U+25AF
        // and the other U+0001.
        typed.insert(table.indexOf(Q(BuildTableRow(1))) + 3, QString::fromUtf16(u"\u25AFž"));
        QTest::newRow("a ▯ typed and ž put in by an input method after U+0001")
            << PaneEdit([=](QPlainTextEdit *upper, QPlainTextEdit *) {
                   at(upper, 1, 3);
                   QTest::sendKeyEvent(QTest::Click, upper, Qt::Key_unknown,
                                       QString::fromUtf16(u"\u25AF"), Qt::NoModifier);
                   // Text from an input method comes as a commit string and not as a key press, so
                   // it takes another way into the pane.
                   QInputMethodEvent input;
                   input.setCommitString(QString::fromUtf16(u"ž"));
                   QApplication::sendEvent(upper, &input);
               })
            << "Memo1" << typed;
        // Shared by the three rows about pasting, so that undo and redo start from exactly the
        // paste that the first row checks.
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
        // Both branches are cast to TMemo because a conditional expression needs one common type.
        ExpectText(pane == "Memo1" ? static_cast<TMemo *>(Form1->Memo1)
                                   : static_cast<TMemo *>(Form1->Memo2),
                   expected);
        // A failure inside ExpectText() has returned only from there. Without this check the copy
        // would be compared as well and would bury the first message.
        if (QTest::currentTestFailed())
            return;
        // Comes last, because copying replaces the clipboard and selects the whole pane.
        QCOMPARE(CopyOfPane(pane == "Memo1" ? upper : lower), expected);
    }

    // Pasted or dropped text is held to the pane's capacity as a file is: refused whole, with
    // the error box, the pane as it was.
    void insertionBeyondCapacityIsRefused_data()
    {
        // The refused length is 2^21 + 1, or 2'097'152 and one more. The accepted row makes sure
        // that long lines as such are not refused.
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("refused");
        QTest::newRow("paste of a long line") << false << 100'000 << false;
        QTest::newRow("paste of a line too long") << false << 2'097'153 << true;
        QTest::newRow("drop of a line too long") << true << 2'097'153 << true;
    }

    void insertionBeyondCapacityIsRefused()
    {
        QFETCH(bool, drop);
        QFETCH(int, length);
        QFETCH(bool, refused);
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo2");
        edit->setFocus();
        // At the end the caret is on an empty line, so the pasted line is exactly as long as the
        // data row says.
        edit->moveCursor(QTextCursor::End);
        const UnicodeString before = Form1->Memo2->Text();
        auto *data = new QMimeData;
        data->setText(QString(length, QLatin1Char('x')));
        // The clipboard takes ownership of the data, so they are not deleted here. The drop uses
        // the same object, which stays alive as long as the clipboard keeps it.
        QGuiApplication::clipboard()->setMimeData(data);
        if (drop) {
            const QPoint point = edit->cursorRect().center();
            // The drop is preceded by the enter event of a drag, in which a widget decides whether
            // it accepts the data.
            QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(edit->viewport(), &enter);
            QDropEvent event(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(edit->viewport(), &event);
        } else {
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        }
        if (!refused) {
            // Grown by precisely the pasted length: nothing cut off and no line break added.
            QCOMPARE(Form1->Memo2->Text().size(), before.size() + size_t(length));
            return;
        }
        // Exactly one box, and then the text as a whole compared with the copy taken before: a
        // part that fitted must not stay behind.
        QTRY_COMPARE(m_answerer->texts, QStringList{"Text exceeds memo capacity."});
        QVERIFY(Form1->Memo2->Text() == before);
    }

    // A long line pasted is wrapped anywhere from the start, as a long line loaded is: Qt lays it
    // out once, not first at word boundaries.
    void longPastedLineWrapsAnywhere()
    {
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo2");
        edit->setFocus();
        // The starting point: the pane wraps at words. If it already wrapped anywhere, the check
        // below would prove nothing.
        QCOMPARE(edit->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QList<QTextOption::WrapMode> modes; // as each change is about to be laid out
        connect(edit->document(), &QTextDocument::contentsChange, this,
                [&] { modes << edit->wordWrapMode(); });
        // One character over the limit, the shortest text that must change the wrapping.
        QGuiApplication::clipboard()->setText(
            QString(int(MemoWordWrapLimit) + 1, QLatin1Char('x')));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // Without a recorded change the loop would compare nothing and pass.
        QVERIFY(!modes.isEmpty());
        for (QTextOption::WrapMode mode : modes)
            QCOMPARE(mode, QTextOption::WrapAnywhere);
    }

    void rowsStandAlignedOnOneLine()
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        auto *memo1 = m_window->findChild<QPlainTextEdit *>("Memo1");
        // A row that wrapped would take a second line and push its last cells out of their
        // columns. The empty block after the last row has one line too, so it needs no exception.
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
        QCOMPARE(Q(Form1->Memo1->Text()), QString::fromUtf16(u"n\u00E9"));

        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        QCOMPARE(Form1->Memo1->Lines()->Count(), 32);
        QVERIFY(m_answerer->texts.isEmpty());
    }

    // The table is made first, so that there is text for the failed reading to clear. The second
    // click must report again: the program does not remember that the file was missing.
    void missingFragmentsEmptyThePane()
    {
        QFile::remove("t11_Butt2.txt");
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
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
        // The running window has already read the small document from init(), so it is ended, the
        // file replaced and the program started anew. The old file has to go first, because
        // QFile::copy() does not overwrite.
        m_app.reset();
        QFile::remove("t11_uvod.txt");
        QVERIFY(QFile::copy(QStringLiteral(ASCII_DOCUMENTS_DIR "/t11_uvod.txt"), "t11_uvod.txt"));
        Start();
        QVERIFY(m_answerer->texts.isEmpty());
        QCOMPARE(Form1->ScaleFactor(), 1.0);
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo2");
        edit->moveCursor(QTextCursor::Start);
        QCOMPARE(edit->verticalScrollBar()->value(), 0);
        QTextCursor end(edit->document());
        end.movePosition(QTextCursor::End);
        // QRect::bottom() is the last row inside, top + height - 1, so one more gives the height
        // used. The end is measured with a cursor of its own, which leaves the view at the top.
        const int bottom = edit->cursorRect(end).bottom() + 1;
        QVERIFY2(bottom <= edit->viewport()->height(),
                 qPrintable(QStringLiteral("the text ends at %1 px, the pane shows %2")
                                .arg(bottom)
                                .arg(edit->viewport()->height())));
    }

    void missingIntroductionIsShownBeforeTheWindow()
    {
        // Ends the window from init() and starts again without the file, so that the error comes
        // up while the form is still being made.
        m_app.reset();
        QFile::remove("t11_uvod.txt");
        // Set to true first: if the box never opened, the hook would not run and the check for
        // false below would fail.
        m_windowShownWithBox = true;
        // Runs while the box is open. Form1 may still be null then, so it is tested before it is
        // asked whether it is visible.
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
        // The missing file must not stop the program: the window is there at its full size and its
        // button works.
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        QCOMPARE(Form1->Memo1->Lines()->Count(), 32);
    }

    void documentsAreReadFromTheCurrentFolder()
    {
        // The window was started in the folder from init(), and only afterwards does the current
        // folder change. Reading "jinde" shows that the path is resolved at the click and not at
        // the start.
        QTemporaryDir other;
        QVERIFY(QDir::setCurrent(other.path()));
        Write("t11_Butt2.txt", "jinde\n");
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        QCOMPARE(Q(Form1->Memo1->Text()), QStringLiteral("jinde\r\n"));

        // Started from a folder without the introduction.
        m_app.reset();
        // This folder has the fragments but no introduction, so the start reports the one missing
        // file under the new path.
        Start();
        QCOMPARE(m_answerer->texts,
                 QStringList{QStringLiteral(
                                 "Cannot open file \"%1/t11_uvod.txt\". No such file or directory.")
                                 .arg(other.path())});
        QVERIFY(Form1->Memo2->Text().empty());
    }

    void tickDrawsOneCellOverTheLastPass()
    {
        Form1->Timer1->SetEnabled(false); // the test ticks by hand
        // Starts the line from its beginning in the plain text colour. The 20 ticks draw one whole
        // pass, so that the next tick falls on a cell that already has a character in it.
        CreditPos = 0;
        CreditColor = clWindowText;
        for (int tick = 1; tick <= 20; ++tick)
            DrawCreditChar();
        // A seed whose first shade is a bright red, told apart from the first pass's black.
        unsigned seed = 0;
        for (SetRandomSeed(seed); Random(256) < 200; SetRandomSeed(++seed)) {}
        // Seeded again, because the loop has already drawn the first number in testing it, and the
        // tick must be the one to get it.
        SetRandomSeed(seed);
        QCoreApplication::processEvents(); // the repaints of the first pass
        const QImage before = m_window->grab().toImage();

        QList<QRect> painted;
        // Created after the pending repaints have been handled, so the list holds just what the
        // one tick causes.
        auto *spy = new PaintSpy(m_window, painted);
        DrawCreditChar(); // tick 21: position 1 at x = 263, y = 555, in the new shade
        QTRY_VERIFY(!painted.isEmpty());
        delete spy; // grabbing paints the whole window
        const QImage after = m_window->grab().toImage();

        const QRect cell(263, 555, 13, 20);
        // The tick may repaint its own cell and nothing around it; a repaint of the whole window
        // would flicker and cost time at every tick.
        for (const QRect &rect : painted)
            QVERIFY2(cell.contains(rect), qPrintable(QStringLiteral("repainted %1,%2 %3x%4")
                                                         .arg(rect.x())
                                                         .arg(rect.y())
                                                         .arg(rect.width())
                                                         .arg(rect.height())));
        // The pane ends at 472 + 86 = 558 and the cell starts at 555, so the cell's top three rows
        // lie under the pane and must not change.
        const QRect pane =
            m_window->findChild<QPlainTextEdit *>("Memo2")->geometry(); // covers the cell's top
        const QColor face = m_window->palette().color(QPalette::Window);
        // The lowest byte of the colour is its red part. The shade has no green or blue, which the
        // calculation below relies on.
        const int ink = int(CreditColor & 0xFF);
        bool inked = false;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                const QColor pixel = after.pixelColor(x, y);
                if (!cell.contains(x, y) || pane.contains(x, y)) {
                    // Outside the cell, and where the pane covers it, the two pictures must agree
                    // pixel for pixel.
                    QCOMPARE(pixel, before.pixelColor(x, y));
                    continue;
                }
                // Every pixel blends the new shade with the face colour: the cell was filled
                // first, so nothing of the black character under it shows at the edges.
                const double coverage = 1.0 - double(pixel.green()) / face.green();
                // With no green in the ink, the fall of green tells how much ink a pixel has. With
                // a face of 240 and an ink of 220, a green of 120 means half covered, so red must
                // be near 240 * 0.5 + 220 * 0.5 = 230. Black left under the new character would
                // pull red down together with green and miss that by far.
                const double red = face.red() * (1 - coverage) + ink * coverage;
                QVERIFY2(std::abs(pixel.red() - red) <= 12
                             && std::abs(pixel.green() - pixel.blue()) <= 8,
                         qPrintable(QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(pixel.name())));
                // At least one pixel must be mostly ink, or a cell that was filled but got no
                // character would pass.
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
        // The box stays open for 600 ms, so that the timer has time to tick behind it. The
        // position is noted when the box appears and compared after the click has returned.
        m_answerer->holdMs = 600;
        m_answerer->onShown = [this] { m_creditPosAtBox = CreditPos; };
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        QCOMPARE(m_answerer->texts.size(), 1);
        // The position starts over at the end of the line, so the length is added before the
        // remainder is taken: from 19 to 1 with a length of 20 gives (1 - 19 + 20) % 20 = 2 steps.
        const int advanced = (CreditPos - m_creditPosAtBox + CreditLength) % CreditLength;
        QVERIFY2(advanced >= 2, qPrintable(QString::number(advanced)));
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
        // Kept from before any change, because the palette belongs to the whole application and
        // later tests need it back.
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
        // A failing check returns from the test at once, so restoring is left to a guard that runs
        // on any way out.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(light); });
        auto *pane = m_window->findChild<QPlainTextEdit *>("Memo2");
        const QColor highlight =
            QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        // The two outermost pixels at the left edge, halfway down: the frame must be two pixels
        // wide. Being a function, it grabs a new picture on every try of the waiting checks.
        const auto edge = [pane] {
            const QImage image = pane->grab().toImage();
            return std::array<QColor, 2>{image.pixelColor(0, image.height() / 2),
                                         image.pixelColor(1, image.height() / 2)};
        };
        // The focus goes elsewhere first, so that the frame is known to be absent before it is
        // asked for.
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
        // The window is ended before the palette changes, so that the new one is made in the dark
        // palette from the start and does not merely react to a change.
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
        Form1->Timer1->SetEnabled(false);
        CreditPos = 0;
        DrawCreditChar(); // position 1 at 263, 555
        QCoreApplication::processEvents();

        const QImage image = m_window->grab().toImage();
        // Four pixels in lies in the margin of eight around the panes, where the window's own
        // colour shows.
        QCOMPARE(image.pixelColor(4, 4), dark.color(QPalette::Window));
        QCOMPARE(image.pixelColor(400, 300), dark.color(QPalette::Base)); // the upper pane
        // The ticker's cell stands on exactly the window's colour, its ink light.
        const QRect cell(263, 558, 7, 9);
        // Looks for the lightest pixel, not for a certain one, since where the ink falls depends
        // on the font and its smoothing.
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
        // Waits until the change of palette has reached the window. The point, at 266, 561, lies
        // inside the cell, so a cell left over in the dark colour would be found.
        QTRY_COMPARE(m_window->grab().toImage().pixelColor(cell.topLeft() + QPoint(3, 3)),
                     light.color(QPalette::Window));
    }

    void handlerExceptionIsShownAndTheProgramGoesOn()
    {
        ErrorBoxAnswerer &answerer = *m_answerer;
        // Replaces the button's handler with one that throws. The exception must end in an error
        // box and not leave the event loop; the box adds a full stop to the message and takes its
        // title from the test program's name.
        Form1->Button2->SetOnClick([](TObject *) { throw Exception(u"Boom"); });
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Boom.")});
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("tst_mainwindow")});

        // The program goes on: the other button still does its work after the exception.
        QTest::mouseClick(m_window->findChild<QPushButton *>("Button1"), Qt::LeftButton);
        QCOMPARE(Form1->Memo1->Lines()->Count(), 32);
    }

    // The window's own description, edited: a name that binds to nothing stops the loading,
    // naming the line it stands on.
    void editedDescriptionFailsNamingIt_data()
    {
        // In the messages %1 stands for the line, which the test works out from the description
        // itself, so that adding lines to the form does not break the rows.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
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
        // If the text to replace were missing, the description would stay unedited and the search
        // below would give -1. This says so at once.
        QVERIFY(description.contains(from));
        // The number of line feeds before the place, plus one: a name on the first line has none
        // before it and gives 1.
        const auto line = description.left(description.indexOf(from)).count(u'\n') + 1;
        description.replace(from, to);
        // A second form, apart from the running Form1, takes the edited description, so the window
        // on screen is not touched by the failed loading.
        TForm1 form(nullptr);
        QCOMPARE(ReadFormError(&form, description.toStdString()), message.arg(line));
    }

    // Qt's own texts are Czech like the rest of the window: the panes' context menu.
    void contextMenuInCzech()
    {
        auto *edit = m_window->findChild<QPlainTextEdit *>("Memo2");
        // The caller owns a menu that createStandardContextMenu() makes, so it is held by a unique
        // pointer.
        const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        QStringList texts;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text().remove('&').section('\t', 0, 0);
        }
        const QStringList czech{"Zpět",   "Znovu",  "Vyjmout",   "Kopírovat",
                                "Vložit", "Smazat", "Vybrat vše"};
        QCOMPARE(texts, czech);
    }

    void closingEndsTheLoop()
    {
        // The closing is queued first and happens as soon as the loop runs. If closing the window
        // did not end the loop, exec() would not return and the test would hang.
        QTimer::singleShot(0, m_window, [this] { m_window->close(); });
        QCOMPARE(QApplication::exec(), 0);
    }

private:
    // Used by init() and by tests that start the program again. Those reset m_app first: the
    // assignment below builds the new application before it destroys the old one, so the two would
    // otherwise exist together.
    void Start()
    {
        m_app = std::make_unique<TApplication>();
        Application->SetMainFormOnTaskBar(true);
        // Fills the global Form1, so the attaching to its memos can only follow, and comes before
        // the window is shown to the user.
        Application->CreateForm(Form1);
        AttachTableReference(Form1->Memo1);
        AttachCharacterReference(Form1->Memo2);
        Application->ShowMainForm();
        m_window = Form1->Window();
        // A failure here returns from Start() alone. Key and focus tests need a window that is
        // exposed and active, hence the wait and the activation.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QApplication::setActiveWindow(m_window);
    }

    // A plain name is resolved against the current folder, so the caller sets that folder first.
    // Truncating replaces an older document, and the file is closed when the function returns,
    // before the program reads it.
    static void Write(const char *name, const QByteArray &bytes)
    {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Members are destroyed in reverse order: the application goes before the answerer, and the
    // folder last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ErrorBoxAnswerer> m_answerer;
    std::unique_ptr<TApplication> m_app;
    // Borrowed from the form and set by Start(). After m_app.reset() it must not be used until
    // Start() has run again.
    QWidget *m_window = nullptr;
    // What tests learn while an error box is open.
    bool m_windowShownWithBox = false;
    int m_creditPosAtBox = 0;
};

// Supplies main() with a QApplication. The moc file is included because the class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
