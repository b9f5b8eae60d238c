#include "BusyWork.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kBarSteps = 1000;
// The loop turns some 60 times a second: the bar moves smoothly, the turns cost nothing to speak
// of.
constexpr qint64 kTurnMs = 16;

// A progress window that only the end of its work closes: Escape and the window manager's close
// do nothing, and it has no close button.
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
        layout->addWidget(bar);
        // Of the size it needs, at least a third of a small screen wide: nothing to resize.
        setMinimumWidth(360);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    QProgressBar *bar;

protected:
    void reject() override {}
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

QPointer<ProgressWindow> g_shown; // the progress window of the work under way

} // namespace

BusyWork::BusyWork()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyWork::~BusyWork()
{
    if (m_window) {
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
    g_shown->bar->setValue(static_cast<int>(std::clamp(done, 0.0, 1.0) * kBarSteps));
    if (m_sinceTurn.isValid() && m_sinceTurn.elapsed() < kTurnMs)
        return;
    QCoreApplication::processEvents();
    m_sinceTurn.start();
}

bool BusyWork::Active()
{
    return g_shown != nullptr;
}
