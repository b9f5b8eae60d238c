#pragma once

#include "Component.h"

class QTimer;
class TForm;

// Runs OnTimer every Interval milliseconds while enabled, from the moment both are set.
// Ticks that fall due while the program is busy are not made up.
class TTimer : public TComponent
{
public:
    explicit TTimer(TForm *owner);
    ~TTimer() override;

    int Interval() const { return m_interval; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    void SetOnTimer(TNotifyEvent handler);

    void ReadProperty(const FormProperty &property, TReader &reader) override;

private:
    void UpdateTimer();

    QTimer *m_timer;
    int m_interval = 1000;
    bool m_enabled = true;
    TNotifyEvent m_onTimer;
    int m_designLeft = 0; // where the designer showed it; no effect at run time
    int m_designTop = 0;
};
