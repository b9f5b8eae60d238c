#pragma once

#include <QElapsedTimer>
#include <QPointer>

#include <cstddef>
#include <functional>

class QDialog;
class QString;
class QWidget;

// Work on a pane's text that may take a while, as the user sees it. The busy pointer shows over
// the program's windows from the moment the work is begun until it is over, an error included
// (the error box comes once the work has unwound). Work that will take about a second or more
// also shows its progress: a modal window titled with the program's caption, saying what is
// done, over a bar that moves. Between its steps, or while a step runs aside on a thread of its
// own, the event loop turns, so the windows repaint and the credit line goes on; nothing the user
// or a screen reader asks of the program is taken (Active()) until the work is over.
class BusyWork
{
public:
    BusyWork();
    ~BusyWork();
    BusyWork(const BusyWork &) = delete;
    BusyWork &operator=(const BusyWork &) = delete;

    // Shows the progress window over the window of `over`, saying `what`; a work within another
    // that shows one goes on in it.
    void ShowProgress(QWidget *over, const QString &what);
    // How far the work has come, from 0 to 1; where its progress shows, the event loop turns.
    void Advance(double done);

    // What a task run aside may ask for, from its own thread: the progress window (`what` over
    // `over`, as ShowProgress), and the bar moved.
    struct Aside
    {
        std::function<void()> showProgress;
        std::function<void(double done)> advance;
    };
    // Runs a part of the work that needs no window (reading a file, decoding it) on a thread of
    // its own, and waits for it: without turning the event loop until the task asks for the
    // progress window, from then on with the window up and the loop turning. An exception that
    // leaves the task is thrown here.
    void RunAside(QWidget *over, const QString &what,
                  const std::function<void(const Aside &)> &task);

    // Whether a work showing its progress is under way.
    static bool Active();
    // A request that must wait for it (closing a window): called as the work ends, unless
    // `context` is gone by then; it should only arrange for what it asks to be done once the
    // event loop turns (start a timer), for the work's own ending comes first.
    static void WhenOver(QObject *context, std::function<void()> request);

    // The length of a text, in code units, from which putting it in a pane shows the work's
    // progress: MemoSlowUnits, unless set otherwise (a benchmark sets it beyond any text to
    // time the same work without the window).
    static size_t ProgressFrom();
    static void SetProgressFrom(size_t units);

private:
    QPointer<QDialog> m_window;    // the progress window this work opened
    QPointer<QWidget> m_wasActive; // the window active before it
    QElapsedTimer m_sinceTurn;
};
