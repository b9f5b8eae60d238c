// One piece of work in a real window, timed until the pane it changes has painted, with the
// process's peak memory after it: either in the program's own window or in the same window in
// plain Qt (SameWindow.h). window_work.sh runs the two in turn, round after round.
//
// Usage: window_work program|quiet|qt <work> [encoding], in a folder holding t11_uvod.txt and, for
// the second button, t11_Butt2.txt; `quiet` is the program that shows no progress window, however
// long a text. Prints "<milliseconds> <peak kB>". The work:
//   fragments   the second button
//   zoom        the second button, then one Ctrl+Plus in the upper pane (what is timed)
//   table       the table button
//   table-over  the second button, then the table button over its text (what is timed)
//   menu        the second button, then the upper pane's context menu, until it has painted
//   type-upper, type-lower   21 keystrokes into a pane, each until painted: their median
// `encoding` names how plain Qt decodes the second button's file (QStringDecoder's names).
#include "Application.h"
#include "BusyWork.h"
#include "Form.h"
#include "ProgramStart.h"
#include "Random.h"
#include "SameWindow.h"
#include "TableReference.h"
#include "Unit1.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string &why)
{
    (void)std::fprintf(stderr, "window_work: %s\n", why.c_str());
    std::exit(2);
}

template <typename Widget>
Widget *Child(QWidget *window, const char *name)
{
    auto *found = window->findChild<Widget *>(QLatin1String(name));
    if (!found)
        Fail(std::string("no ") + name);
    return found;
}

// Notes each paint of a pane's viewport.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

// Events handled for a while, so that what the window does after it shows is over.
void Settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Milliseconds from the start of `act` until the pane has painted after it.
double UntilPainted(QAbstractScrollArea *pane, const std::function<void()> &act)
{
    PaintWatch watch;
    pane->viewport()->installEventFilter(&watch);
    QElapsedTimer clock;
    clock.start();
    act();
    while (!watch.painted) {
        QCoreApplication::processEvents();
        if (clock.elapsed() > 120000)
            Fail("the pane did not paint");
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    pane->viewport()->removeEventFilter(&watch);
    return ms;
}

// Notes the first paint of a popup menu, when it is, and closes the menu (plain Qt's waits in
// a loop of its own until it closes).
class MenuWatch : public QObject
{
public:
    explicit MenuWatch(QElapsedTimer &clock) : m_clock(clock) {}
    double ms = -1;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *menu = qobject_cast<QMenu *>(object);
        if (menu && ms < 0 && event->type() == QEvent::Paint) {
            ms = double(m_clock.nsecsElapsed()) / 1e6;
            QTimer::singleShot(0, menu, &QMenu::close);
        }
        return false;
    }

private:
    QElapsedTimer &m_clock;
};

// Milliseconds from asking for a pane's context menu from the keyboard until the menu has painted.
double UntilMenuPainted(QAbstractScrollArea *pane)
{
    QElapsedTimer clock;
    MenuWatch watch(clock);
    qApp->installEventFilter(&watch);
    const QPoint at = pane->viewport()->rect().center();
    QContextMenuEvent ask(QContextMenuEvent::Keyboard, at, pane->viewport()->mapToGlobal(at));
    clock.start();
    QApplication::sendEvent(pane, &ask);
    while (watch.ms < 0) {
        QCoreApplication::processEvents();
        if (clock.elapsed() > 120000)
            Fail("the menu did not paint");
    }
    qApp->removeEventFilter(&watch);
    return watch.ms;
}

long PeakKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void Work(QWidget *window, const std::string &work)
{
    if (!QTest::qWaitForWindowExposed(window))
        Fail("the window did not show");
    Settle(300);
    auto *upper = Child<QAbstractScrollArea>(window, "Memo1");
    auto *lower = Child<QAbstractScrollArea>(window, "Memo2");
    const auto click = [window](const char *button) {
        return [window, button] {
            QTest::mouseClick(Child<QPushButton>(window, button), Qt::LeftButton);
        };
    };
    double ms = 0;
    if (work == "fragments") {
        ms = UntilPainted(upper, click("Button2"));
    } else if (work == "table") {
        ms = UntilPainted(upper, click("Button1"));
    } else if (work == "table-over") {
        UntilPainted(upper, click("Button2"));
        Settle(300);
        ms = UntilPainted(upper, click("Button1"));
    } else if (work == "zoom") {
        UntilPainted(upper, click("Button2"));
        upper->setFocus();
        Settle(300);
        ms = UntilPainted(upper,
                          [upper] { QTest::keyClick(upper, Qt::Key_Plus, Qt::ControlModifier); });
    } else if (work == "menu") {
        UntilPainted(upper, click("Button2"));
        upper->setFocus();
        Settle(300);
        ms = UntilMenuPainted(upper);
    } else if (work == "type-upper" || work == "type-lower") {
        QAbstractScrollArea *pane = work == "type-upper" ? upper : lower;
        pane->setFocus();
        Settle(100);
        std::vector<double> keys;
        for (int i = 0; i < 21; ++i) {
            keys.push_back(UntilPainted(pane, [pane] { QTest::keyClick(pane, Qt::Key_A); }));
            Settle(20);
        }
        std::nth_element(keys.begin(), keys.begin() + 10, keys.end());
        ms = keys[10];
    } else {
        Fail("no work called " + work);
    }
    (void)std::printf("%.3f %ld\n", ms, PeakKilobytes());
    (void)std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        Fail("usage: window_work program|quiet|qt <work> [encoding]");
    const std::string arm = argv[1], work = argv[2];
    if (arm == "qt") {
        QApplication app(argc, argv);
        QWidget window;
        window.setWindowTitle(QStringLiteral("ASCII tabulka"));
        window.resize(798, 575);
        BuildSameWindow(window, argc > 3 ? QByteArray(argv[3]) : QByteArray("utf-8"));
        window.show();
        Work(&window, work);
        return 0;
    }
    if (arm == "quiet")
        BusyWork::SetProgressFrom(std::numeric_limits<size_t>::max());
    else if (arm != "program")
        Fail("no arm called " + arm);
    return RunProgram(1, argv, [&work] {
        Randomize();
        Application->CreateForm(Form1);
        AttachTableReference(Form1->Memo1);
        AttachCharacterReference(Form1->Memo2);
        Application->ShowMainForm();
        Work(Form1->Window(), work);
    });
}
