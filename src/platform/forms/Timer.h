#pragma once

#include "Component.h"

#include <memory>

class QTimer;
class TForm;

// Runs OnTimer every Interval milliseconds while enabled, from the moment both are set.
// Ticks that fall due while the program is busy are not made up.
class TTimer : public TComponent
{
public:
    explicit TTimer(TForm *owner);
    ~TTimer() override;

    void SetEnabled(bool enabled);

    void ReadProperty(const FormProperty &property, TReader &reader) override;

private:
    void SetInterval(int milliseconds);
    void SetOnTimer(TNotifyEvent handler);
    void UpdateTimer();

    std::unique_ptr<QTimer> m_timer; // on the GUI thread, where the timer is made
    int m_interval = 1000;
    bool m_enabled = true;
    TNotifyEvent m_onTimer;
};
