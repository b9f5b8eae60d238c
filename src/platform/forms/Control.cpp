/*
 * Ties a component to its Qt widget, keeping position, size and font in unscaled layout units and
 * pushing them to the widget at the form's scale. The geometry setters store a value and reapply
 * it at once; after loading, the form calls ApplyScale to redo geometry and font with the final
 * factor. A control follows the form's font until its own is changed, which m_parentFont records.
 */
#include "Control.h"

#include "Form.h"
#include "FormReader.h"
#include "QtBridge.h"

#include <QScopedValueRollback>
#include <QWidget>
#include <cmath>

TControl::TControl(TForm *owner, QWidget *widget)
    : TComponent(owner)
    , m_form(owner)
    , m_widget(widget)
{
    m_font.Assign(*owner->Font());
    // Set after the copy above, so that taking the form's font does not count as the control
    // changing its own.
    m_font.OnChange = [this] {
        if (!m_adoptingParentFont)
            m_parentFont = false;
        ApplyFont();
    };
    ShowFont(m_font); // no virtual call: a derived class is not constructed yet
}

TControl::~TControl()
{
    // Must come before the form's window goes, since a Qt parent deletes its children too; TForm's
    // destructor keeps that order.
    delete m_widget;
}

void TControl::SetName(const std::string &name)
{
    TComponent::SetName(name);
    m_widget->setObjectName(QString::fromStdString(name));
}

void TControl::SetLeft(int left)
{
    m_left = left;
    ApplyGeometry();
}

void TControl::SetTop(int top)
{
    m_top = top;
    ApplyGeometry();
}

void TControl::SetWidth(int width)
{
    m_width = width;
    ApplyGeometry();
}

void TControl::SetHeight(int height)
{
    m_height = height;
    ApplyGeometry();
}

void TControl::SetParentFont(bool parentFont)
{
    m_parentFont = parentFont;
    if (parentFont) {
        // Without this flag, a change reported by Assign would clear m_parentFont again; it is
        // restored on leaving the block.
        const QScopedValueRollback adopting(m_adoptingParentFont, true);
        m_font.Assign(*m_form->Font());
    }
}

void TControl::SetFocus()
{
    m_widget->setFocus(Qt::OtherFocusReason);
}

// TabOrder is only stored: the form sorts by it as unsigned after loading, so the default -1 comes
// last.
void TControl::ReadProperty(const FormProperty &property, TReader &reader)
{
    const std::string &name = property.name;
    if (name == "Left")
        SetLeft(reader.Integer(property));
    else if (name == "Top")
        SetTop(reader.Integer(property));
    else if (name == "Width")
        SetWidth(reader.Integer(property));
    else if (name == "Height")
        SetHeight(reader.Integer(property));
    else if (name == "TabOrder")
        m_tabOrder = reader.Integer(property);
    else if (name == "ParentFont")
        SetParentFont(reader.Boolean(property));
    else if (name == "AccessibleName") // what a screen reader calls the control
        m_widget->setAccessibleName(ToQString(reader.String(property)));
    else if (name == "AccessibleDescription")
        m_widget->setAccessibleDescription(ToQString(reader.String(property)));
    else if (!reader.FontProperty(m_font, property))
        TComponent::ReadProperty(property, reader);
}

void TControl::ApplyScale()
{
    if (m_parentFont)
        SetParentFont(true);
    ApplyGeometry();
    ApplyFont();
}

void TControl::ApplyGeometry()
{
    const double scale = m_form->ScaleFactor();
    // A control with Left 10 and Width 15 ends at px(25), exactly where a neighbour with Left 25
    // starts.
    const auto px = [scale](int value) { return ScaledPx(value, scale); };
    // Edges are scaled, not sizes, so that neighbours stay flush at any scale.
    m_widget->setGeometry(px(m_left), px(m_top), px(m_left + m_width) - px(m_left),
                          px(m_top + m_height) - px(m_top));
}

void TControl::ApplyFont()
{
    ShowFont(DisplayFont());
}

void TControl::ShowFont(const TFont &font)
{
    m_widget->setFont(ToQFont(font, m_form->ScaleFactor()));
    if (!IsSystemColor(font.Color())) {
        QPalette palette = m_widget->palette();
        const QColor color = ToQColor(font.Color(), palette);
        // Labels, edit fields and buttons take their text colour from different roles, so all
        // three are set.
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, color);
        m_widget->setPalette(palette);
    }
}
