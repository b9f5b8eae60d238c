#pragma once

#include "Canvas.h"
#include "Colors.h"
#include "Component.h"
#include "Exceptions.h"
#include "Font.h"
#include "UnicodeString.h"

#include <string>

class QWidget;
class FormWindow;
class TControl;

// A scale the forms apply on top of the screen's, for scales the toolkit does not apply well
// (below 1). Set once, before the first form is created.
void SetProgramScale(double scale);

// A top-level window built from its stored description. Width and Height are its outer size,
// frame and title bar included; everything on it is scaled by one factor, ScaleFactor, which
// is 1 when the window font measures the stored TextHeight.
class TForm : public TComponent
{
public:
    explicit TForm(TComponent *owner);
    ~TForm() override;

    // The class name under which the form's stored description is kept.
    virtual std::string ClassName() const = 0;
    // The published handler of that name, or an empty event.
    virtual TNotifyEvent MethodAddress(const std::string &name);
    // Binds a component read from the description to the published field of its name.
    virtual void SetComponentField(const std::string &name, TComponent *component);

    int Width() const;
    void SetWidth(int width);
    int Height() const;
    void SetHeight(int height);
    int ClientWidth() const;
    void SetClientWidth(int width);
    int ClientHeight() const;
    void SetClientHeight(int height);
    UnicodeString Caption() const;
    void SetCaption(const UnicodeString &caption);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    TFont *Font() { return &m_font; }
    // Draws on the client area; its font starts as a copy of the form's.
    TCanvas *Canvas() { return &m_canvas; }
    double ScaleFactor() const { return m_scale; }

    void Show();
    bool Visible() const;
    void Close();

    // Runs OnCreate; an exception that leaves it is shown and the creation goes on.
    void DoCreate();

    void SetName(const std::string &name) override;
    void ReadProperty(const FormProperty &property, TReader &reader) override;
    void Loaded() override;

    QWidget *Window() const;

protected:
    // For SetComponentField: stores the component in a field of the matching class.
    template <class T>
    static bool Publish(const std::string &name, TComponent *component, const char *field,
                        T *&member)
    {
        if (name != field)
            return false;
        member = dynamic_cast<T *>(component);
        if (!member)
            throw EReadError("Error reading " + name + ": its class does not match the field");
        return true;
    }

private:
    friend class FormWindow;
    void ApplyOuterSize();
    void FrameKnown();
    void ApplyTabOrder();

    FormWindow *m_window;
    TFont m_font;
    TCanvas m_canvas{*this};
    TColor m_color = clBtnFace;
    double m_scale = 1.0;
    int m_textHeight = 13;
    int m_outerWidth = 0;
    int m_outerHeight = 0;
    bool m_outerSizePending = false;
    TNotifyEvent m_onCreate;
};
