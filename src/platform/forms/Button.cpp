/*
 * Wires a Qt push button to a form's click event and its stored description. Mouse and keyboard
 * presses end in the widget's clicked signal, which the constructor routes to Click, and from
 * there the handler runs through Fire. The caption has no copy here: the widget's text holds it.
 */
#include "Button.h"

#include "BusyWork.h"
#include "Form.h"
#include "FormReader.h"
#include "QtBridge.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {
const TRegisterClass<TButton> kTButtonClass("TButton");
} // namespace

namespace {

class ButtonWidget : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Keypad Enter arrives with KeypadModifier set, so that modifier alone is masked out; a
        // key with Shift, Ctrl or Alt is left to Qt.
        if (event->modifiers() & ~Qt::KeypadModifier) {
            QPushButton::keyPressEvent(event);
            return;
        }
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            click();
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            focusNextPrevChild(true);
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
            focusNextPrevChild(false);
            break;
        default:
            QPushButton::keyPressEvent(event);
        }
    }
};

} // namespace

TButton::TButton(TForm *owner)
    : TControl(owner, new ButtonWidget(owner->Window()))
    , m_widget(static_cast<QPushButton *>(Widget()))
{
    m_widget->setAutoDefault(false);
    // The widget is also the connection's context, so the lambda cannot run once the widget is
    // deleted.
    QObject::connect(m_widget, &QPushButton::clicked, m_widget, [this] { Click(); });
}

UnicodeString TButton::Caption() const
{
    return FromQString(m_widget->text());
}

void TButton::SetCaption(const UnicodeString &caption)
{
    m_widget->setText(ToQString(caption));
}

void TButton::Click()
{
    // A screen reader can press a button that a progress window keeps from the pointer.
    if (BusyWork::Active())
        return;
    Fire(m_onClick);
}

void TButton::ReadProperty(const FormProperty &property, TReader &reader)
{
    if (property.name == "Caption")
        SetCaption(reader.String(property));
    else if (property.name == "OnClick")
        SetOnClick(reader.Method(property));
    else
        TControl::ReadProperty(property, reader);
}
