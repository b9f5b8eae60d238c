#pragma once

#include "Colors.h"
#include "Component.h"
#include "FormText.h"
#include "UnicodeString.h"

#include <functional>
#include <string>

class TFont;
class TForm;

// Reads property values from the stored form description for the component being loaded,
// and names the component and property in every error it raises.
class TReader
{
public:
    explicit TReader(TForm *root) : m_root(root) {}

    void SetCurrent(const std::string &componentName) { m_component = componentName; }

    int Integer(const FormProperty &property) const;
    bool Boolean(const FormProperty &property) const;
    UnicodeString String(const FormProperty &property) const;
    UnicodeString Lines(const FormProperty &property) const; // each string followed by CR LF
    TColor Color(const FormProperty &property) const;
    std::string Binary(const FormProperty &property) const;
    // The handler of the root form that the property names.
    TNotifyEvent Method(const FormProperty &property) const;
    // Font.Name, Font.Height, Font.Color, Font.Style, Font.Charset; false for other names.
    bool FontProperty(TFont &font, const FormProperty &property) const;

    [[noreturn]] void UnknownProperty(const FormProperty &property) const;
    [[noreturn]] void InvalidValue(const FormProperty &property, const std::string &why) const;

private:
    const FormValue &Expect(const FormProperty &property, FormValue::Kind kind) const;
    std::string Identifier(const FormProperty &property) const;

    TForm *m_root;
    std::string m_component;
};

// Loads the stored description of a form (a Qt resource named after its class, upper case)
// into the form: its own properties, then each component in stored order, bound to the form's
// fields and handlers by name.
void ReadFormResource(TForm *form);

// The same from description text, for descriptions that are not resources.
void ReadForm(TForm *form, std::string_view description);

// Makes a component class known to the loading under its name, as each class does for itself
// with a TRegisterClass of its own: a description naming another class fails with
// EClassNotFound.
using TComponentFactory = std::function<TComponent *(TForm *owner)>;
void RegisterComponentClass(const std::string &name, TComponentFactory factory);

template <class T>
class TRegisterClass
{
public:
    // Before main: a class that cannot be registered (no memory) ends the program there.
    // cppcheck-suppress throwInNoexceptFunction
    explicit TRegisterClass(const char *name) noexcept { RegisterComponentClass(name, &Make); }

private:
    static TComponent *Make(TForm *owner) { return new T(owner); }
};
