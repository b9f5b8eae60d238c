/*
 * Drives a single QTimer from three settings: interval, enabled flag and handler. Each setter
 * stores its value and calls UpdateTimer, which alone decides whether the timer runs, so a
 * description may give them in any order.
 */
#include "Timer.h"

#include "Exceptions.h"
#include "Form.h"
#include "FormReader.h"

#include <QTimer>
#include <QWidget>

namespace {
const TRegisterClass<TTimer> kTTimerClass("TTimer");
} // namespace

TTimer::TTimer(TForm *owner) : TComponent(owner), m_timer(std::make_unique<QTimer>())
{
    // Reads m_onTimer at each tick, so a handler set later needs no new connection.
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { Fire(m_onTimer); });
}

// Defined here, where QTimer is a complete type, as unique_ptr needs to delete it.
TTimer::~TTimer() = default;

void TTimer::SetInterval(int milliseconds)
{
    m_interval = milliseconds;
    UpdateTimer();
}

void TTimer::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    m_onTimer = std::move(handler);
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    // Any change restarts the wait from zero.
    m_timer->stop();
    if (!m_enabled || m_interval <= 0 || !m_onTimer)
        return;
    m_timer->start(m_interval);
    if (!m_timer->isActive())
        throw EOutOfResources("Not enough timers available");
}

void TTimer::ReadProperty(const FormProperty &property, TReader &reader)
{
    const std::string &name = property.name;
    if (name == "Interval")
        SetInterval(reader.Integer(property));
    else if (name == "Enabled")
        SetEnabled(reader.Boolean(property));
    else if (name == "OnTimer")
        SetOnTimer(reader.Method(property));
    else if (name == "Left" || name == "Top")
        reader.Integer(property); // where the designer showed it; nothing at run time
    else
        TComponent::ReadProperty(property, reader);
}
