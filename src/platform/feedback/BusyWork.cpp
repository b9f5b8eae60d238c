#include "BusyWork.h"

#include "MemoText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kBarSteps = 1000;
// The loop turns some 60 times a second: the bar moves smoothly, the turns cost nothing to speak
// of.
constexpr qint64 kTurnMs = 16;
// The bar moves at most four times a second: each move is an event for screen readers as well,
// and hundreds of them in a few seconds flood one (Orca then drops what comes after: the news
// that the work is done).
constexpr qint64 kMoveMs = 250;

// A progress window that only the end of its work closes: Escape and a close asked of the window
// manager do nothing.
class ProgressWindow : public QDialog
{
public:
    ProgressWindow(QWidget *over, const QString &what)
        : QDialog(over->window(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(QStringLiteral("ProgressWindow"));
        setWindowTitle(over->window()->windowTitle());
        setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(this);
        auto *text = new QLabel(what, this);
        text->setObjectName(QStringLiteral("ProgressText"));
        text->setTextFormat(Qt::PlainText);
        layout->addWidget(text);
        bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("ProgressBar"));
        bar->setRange(0, kBarSteps);
        bar->setValue(0);
        bar->setAccessibleName(what);
        text->setBuddy(bar);
        // The bar takes the focus, so that screen readers say what is done and how far it is
        // as the window comes up (a window with nothing in focus is read by its caption alone).
        bar->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(bar);
        // A bar a third of a small screen wide, the caption whole above it; the window of the
        // size they need, nothing to resize.
        bar->setMinimumWidth(360);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    QProgressBar *bar;

    // Moves the bar to `value` of kBarSteps, unless it moved a moment ago; the end always shows.
    void Move(int value)
    {
        if (value == bar->value()
            || (value < kBarSteps && m_moved.isValid() && m_moved.elapsed() < kMoveMs))
            return;
        bar->setValue(value);
        m_moved.start();
    }

protected:
    void reject() override {}
    void closeEvent(QCloseEvent *event) override { event->ignore(); }

private:
    QElapsedTimer m_moved;
};

QPointer<ProgressWindow> g_shown; // the progress window of the work under way
size_t g_progressFrom = MemoSlowUnits;
// What was asked while it was under way, to be done once it is over.
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> g_kept;

} // namespace

BusyWork::BusyWork()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyWork::~BusyWork()
{
    if (m_window) {
        for (auto &[context, request] : std::exchange(g_kept, {}))
            if (context)
                request();
        const bool active = m_window->isActiveWindow();
        delete m_window.data();
        // The keyboard goes back where it was, where the user has not gone elsewhere meanwhile:
        // the window manager need not choose that window.
        if (active && m_wasActive)
            m_wasActive->activateWindow();
    }
    QApplication::restoreOverrideCursor();
}

void BusyWork::ShowProgress(QWidget *over, const QString &what)
{
    if (g_shown)
        return;
    m_wasActive = QApplication::activeWindow();
    auto *window = new ProgressWindow(over, what);
    m_window = window;
    g_shown = window;
    window->show();
    m_sinceTurn.invalidate();
    Advance(0);
}

void BusyWork::Advance(double done)
{
    if (!g_shown)
        return;
    g_shown->Move(static_cast<int>(std::clamp(done, 0.0, 1.0) * kBarSteps));
    if (m_sinceTurn.isValid() && m_sinceTurn.elapsed() < kTurnMs)
        return;
    QCoreApplication::processEvents();
    m_sinceTurn.start();
}

void BusyWork::RunAside(QWidget *over, const QString &what,
                        const std::function<void(const Aside &)> &task)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool askedForProgress = false;
    std::atomic<bool> finished = false;
    std::atomic<int> bar = -1;
    std::exception_ptr error;
    const Aside aside{
        [&] {
            const std::lock_guard lock(mutex);
            askedForProgress = true;
            changed.notify_one();
        },
        [&bar](double done) { bar = static_cast<int>(std::clamp(done, 0.0, 1.0) * kBarSteps); },
    };
    std::thread thread([&] {
        try {
            task(aside);
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        finished = true;
        changed.notify_one();
    });
    bool shows = false;
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return finished || askedForProgress; });
        shows = !finished;
    }
    if (shows) {
        ShowProgress(over, what);
        // The task's thread is looked at as often as the loop would turn between steps.
        QEventLoop loop;
        QTimer look;
        look.setInterval(kTurnMs);
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (g_shown && bar >= 0)
                g_shown->Move(bar);
            if (finished)
                loop.quit();
        });
        look.start();
        loop.exec();
    }
    thread.join();
    if (error)
        std::rethrow_exception(error);
}

bool BusyWork::Active()
{
    return g_shown != nullptr;
}

void BusyWork::WhenOver(QObject *context, std::function<void()> request)
{
    g_kept.emplace_back(context, std::move(request));
}

size_t BusyWork::ProgressFrom()
{
    return g_progressFrom;
}

void BusyWork::SetProgressFrom(size_t units)
{
    g_progressFrom = units;
}
