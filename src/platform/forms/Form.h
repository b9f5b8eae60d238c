#pragma once

#include "Canvas.h"
#include "Colors.h"
#include "Component.h"
#include "Exceptions.h"
#include "Font.h"
#include "UnicodeString.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class QSize;
class QWidget;
class FormWindow;
class TPublishedField;
class TControl;

// A scale the forms apply on top of the screen's, for scales the toolkit does not apply well
// (below 1). Set once, before the first form is created.
void SetProgramScale(double scale);

// A top-level window built from its stored description. Width and Height are its outer size,
// frame and title bar included; everything on it is scaled by one factor, ScaleFactor, which
// is 1 when the window font measures the stored TextHeight.
//
// A form class declares what its description binds by name: each component as a field,
// `PUBLISHED(TMemo, Memo1);`, and each event handler with `PUBLISHED_HANDLER(Button1Click);`.
// Loading fails, naming it and the description's line, on a component without its field, a
// field without its component, or an event naming a handler the class lacks.
class TForm : public TComponent
{
public:
    explicit TForm(TComponent *owner);
    ~TForm() override;

    // The class name under which the form's stored description is kept.
    virtual std::string ClassName() const = 0;
    // The published handler of that name, or an empty event.
    TNotifyEvent MethodAddress(const std::string &name) const;
    // Binds a component read from the description to the published field of its name;
    // throws EReadError when there is none, or it is of another class or already bound.
    // `className` and `line` are what the description names it as and where, for the error.
    void BindComponent(TComponent *component, const std::string &className, int line);
    // Throws EReadError naming the first published field that no component was bound to.
    void CheckFieldsBound(int line) const;

    int Width() const;
    void SetWidth(int width);
    int Height() const;
    void SetHeight(int height);
    int ClientWidth() const;
    int ClientHeight() const;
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
    // What closing the window means besides hiding it: the application makes it end the program
    // for its main form.
    std::function<void()> OnClose;

    // Runs OnCreate; an exception that leaves it is shown and the creation goes on.
    void DoCreate();

    void SetName(const std::string &name) override;
    void ReadProperty(const FormProperty &property, TReader &reader) override;
    void Loaded() override;

    QWidget *Window() const;

private:
    friend class TPublishedField;
    friend class TPublishedHandler;

    void SetClientWidth(int width);
    void SetClientHeight(int height);
    void ApplyOuterSize();
    void ResizeWithin(const QSize &frame);
    // Applies the pending outer size once the frame is known. `drawn`: the window's first frame
    // has been drawn, by when a Wayland window has any decorations of Qt's own.
    void FrameKnown(bool drawn);
    void ApplyTabOrder();

    std::unique_ptr<FormWindow> m_window; // top-level: no Qt parent
    TFont m_font;
    TCanvas m_canvas;
    TColor m_color = clBtnFace;
    double m_scale = 1.0;
    int m_textHeight = 13;
    int m_outerWidth = 0;
    int m_outerHeight = 0;
    bool m_outerSizePending = false;
    // Under Wayland, the compositor's frame, whose size no client learns: assumed, not known.
    int m_assumedFrameWidth = 0;
    int m_assumedFrameHeight = 0;
    TNotifyEvent m_onCreate;
    std::vector<std::pair<std::string, TPublishedField *>> m_fields;
    std::map<std::string, TNotifyEvent> m_handlers;
};

// A published component field, registered with its form under its name when the form is
// constructed; PUBLISHED declares one. Two fields of one name are refused there.
class TPublishedField
{
public:
    TPublishedField(TForm *form, const char *name, const char *className);
    virtual ~TPublishedField() = default;
    TPublishedField(const TPublishedField &) = delete;
    TPublishedField &operator=(const TPublishedField &) = delete;

protected:
    friend class TForm;
    // Takes the component if it is of the field's class.
    virtual bool Bind(TComponent *component) = 0;
    virtual bool Bound() const = 0;

private:
    const char *m_className; // of the field, as declared
};

// A field holding the form's component of that name and class once the description is loaded;
// used as a pointer to it.
template <class T>
class TPublished : public TPublishedField
{
public:
    TPublished(TForm *form, const char *name, const char *className)
        : TPublishedField(form, name, className)
    {}

    T *operator->() const { return m_component; }
    operator T *() const { return m_component; }

private:
    bool Bind(TComponent *component) override
    {
        m_component = dynamic_cast<T *>(component);
        return m_component != nullptr;
    }
    bool Bound() const override { return m_component != nullptr; }

    T *m_component = nullptr;
};

// Registers a method `void (Form::*)(TObject *)` with its form under its name.
class TPublishedHandler
{
public:
    template <class Form>
    TPublishedHandler(Form *form, const char *name, void (Form::*method)(TObject *))
    {
        Register(form, name, [form, method](TObject *sender) { (form->*method)(sender); });
    }

private:
    static void Register(TForm *form, const char *name, TNotifyEvent handler);
};

// Declares the component field `Class *Name` of a form class, published under its name.
#define PUBLISHED(Class, Name) TPublished<Class> Name = {this, #Name, #Class}

// Declares the event handler `void Name(TObject *Sender)` of a form class, published under
// its name.
#define PUBLISHED_HANDLER(Name) \
    void Name(TObject *Sender); \
    const TPublishedHandler Name##Published = {this, #Name, \
                                               &std::remove_pointer_t<decltype(this)>::Name}
