#pragma once

#include "Component.h"
#include "Font.h"

class QWidget;
class TForm;

// A visible component on a form's client area. Positions and sizes are in the stored layout's
// pixels; the form's scale factor turns them into the screen's.
class TControl : public TComponent
{
public:
    TControl(TForm *owner, QWidget *widget);
    ~TControl() override;

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    void SetTop(int top);
    int Width() const { return m_width; }
    void SetWidth(int width);
    int Height() const { return m_height; }
    void SetHeight(int height);

    int TabOrder() const { return m_tabOrder; }

    TFont *Font() { return &m_font; }

    void SetFocus();

    void SetName(const std::string &name) override;
    void ReadProperty(const FormProperty &property, TReader &reader) override;

    // Lays the control out anew at the form's current scale.
    virtual void ApplyScale();

protected:
    friend class TForm;
    QWidget *Widget() const { return m_widget; }
    TForm *Form() const { return m_form; }
    // The font the widget shows: the control's own, unless the control shows it otherwise.
    virtual TFont DisplayFont() const { return m_font; }
    // Gives the widget the display font at the form's scale.
    virtual void ApplyFont();

private:
    void SetLeft(int left);
    void SetParentFont(bool parentFont);
    void ApplyGeometry();
    void ShowFont(const TFont &font);

    TForm *m_form;
    // The control owns its widget; the form's window is the widget's Qt parent only to place it.
    QWidget *m_widget;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    int m_tabOrder = -1;
    TFont m_font;
    bool m_parentFont = true;
    bool m_adoptingParentFont = false;
};
