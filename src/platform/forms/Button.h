#pragma once

#include "Control.h"
#include "UnicodeString.h"

class QPushButton;

// A push button: a click, or Enter or Space while it has the focus, runs OnClick.
// The arrow keys move the focus to the next or previous control.
class TButton : public TControl
{
public:
    explicit TButton(TForm *owner);

    UnicodeString Caption() const;
    void SetCaption(const UnicodeString &caption);
    void SetOnClick(TNotifyEvent handler) { m_onClick = std::move(handler); }

    void Click();

    void ReadProperty(const FormProperty &property, TReader &reader) override;

private:
    QPushButton *m_widget;
    TNotifyEvent m_onClick;
};
