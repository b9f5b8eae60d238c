/*
 * Turns the text of a form description into live components. ReadFormResource fetches the text and
 * hands it to ReadForm, which parses it whole, fills in the form itself, then makes each child
 * with the factory registered for its class. A component's ReadProperty calls back into the
 * TReader for a value of the type it wants, and the reader keeps the current component's name for
 * its error messages. Errors leave as exceptions, so a load that fails midway leaves the form
 * partly filled. Loaded is called last, once the whole description has been read.
 */
#include "FormReader.h"

#include "Exceptions.h"
#include "Font.h"
#include "Form.h"
#include "MemoText.h"
#include "TextCodec.h"

#include <QFile>
#include <cctype>
#include <functional>
#include <map>

namespace {

std::map<std::string, TComponentFactory> &ComponentClasses()
{
    // Built on first use, so that registrations made by static objects in other source files,
    // whose order of construction is not fixed, find the map ready.
    static std::map<std::string, TComponentFactory> classes;
    return classes;
}

const char *KindName(FormValue::Kind kind)
{
    switch (kind) {
    case FormValue::Kind::Integer:
        return "an integer";
    case FormValue::Kind::String:
        return "a string";
    case FormValue::Kind::Identifier:
        return "an identifier";
    case FormValue::Kind::Set:
        return "a set";
    case FormValue::Kind::StringList:
        return "a list of strings";
    case FormValue::Kind::Binary:
        return "binary data";
    }
    return "a value";
}

void ReadProperties(TComponent *component, const FormObject &object, TReader &reader)
{
    // Set before the loop, as errors raised while reading carry this name; otherwise they would
    // blame the component read before.
    reader.SetCurrent(object.name);
    for (const FormProperty &property : object.properties)
        component->ReadProperty(property, reader);
}

} // namespace

void RegisterComponentClass(const std::string &name, TComponentFactory factory)
{
    // The first registration of a name wins: emplace leaves an existing entry as it is.
    ComponentClasses().emplace(name, std::move(factory));
}

void TReader::UnknownProperty(const FormProperty &property) const
{
    throw EReadError(FormLine(property.line) + "Error reading " + m_component + "." + property.name
                     + ": Property " + property.name + " does not exist");
}

void TReader::InvalidValue(const FormProperty &property, const std::string &why) const
{
    throw EReadError(FormLine(property.line) + "Error reading " + m_component + "." + property.name
                     + ": Invalid property value (" + why + ")");
}

const FormValue &TReader::Expect(const FormProperty &property, FormValue::Kind kind) const
{
    // InvalidValue does not return, so callers can read the member for this kind straight from the
    // result. The reference points into the property and lives only as long as it does.
    if (property.value.kind != kind)
        InvalidValue(property, std::string(KindName(kind)) + " was expected");
    return property.value;
}

std::string TReader::Identifier(const FormProperty &property) const
{
    return Expect(property, FormValue::Kind::Identifier).identifier;
}

int TReader::Integer(const FormProperty &property) const
{
    // Compared while still a long long, so that a huge number is refused instead of being cut down
    // by the cast: 1000000 passes, 1000001 does not.
    const long long value = Expect(property, FormValue::Kind::Integer).integer;
    if (value < -1000000 || value > 1000000)
        InvalidValue(property, "out of range");
    return static_cast<int>(value);
}

bool TReader::Boolean(const FormProperty &property) const
{
    // The match is exact, so "true" in lower case is refused.
    const std::string value = Identifier(property);
    if (value != "True" && value != "False")
        InvalidValue(property, "True or False was expected");
    return value == "True";
}

UnicodeString TReader::String(const FormProperty &property) const
{
    return Expect(property, FormValue::Kind::String).string;
}

UnicodeString TReader::Lines(const FormProperty &property) const
{
    // The strings "a" and "b" give "a", CR LF, "b", CR LF; an empty list gives an empty text.
    UnicodeString text;
    for (const UnicodeString &line : Expect(property, FormValue::Kind::StringList).strings)
        (text += line) += MemoLineBreak;
    return text;
}

std::string TReader::Binary(const FormProperty &property) const
{
    return Expect(property, FormValue::Kind::Binary).bytes;
}

TColor TReader::Color(const FormProperty &property) const
{
    static const std::map<std::string, TColor> names = {
        {"clBtnFace", clBtnFace}, {"clWindow", clWindow}, {"clWindowText", clWindowText}};
    // Taken without the limit that Integer sets, which would refuse a colour such as 16777215. Any
    // other kind goes on to Identifier, which throws unless it is a name.
    if (property.value.kind == FormValue::Kind::Integer)
        return static_cast<TColor>(property.value.integer);
    const auto found = names.find(Identifier(property));
    if (found == names.end())
        InvalidValue(property, "unknown colour " + property.value.identifier);
    return found->second;
}

TNotifyEvent TReader::Method(const FormProperty &property) const
{
    const std::string name = Identifier(property);
    TNotifyEvent handler = m_root->MethodAddress(name);
    if (!handler)
        InvalidValue(property, "the form has no handler " + name);
    return handler;
}

// False means that nothing was read or changed, so the caller can still try the name elsewhere; a
// known name with a bad value throws instead.
bool TReader::FontProperty(TFont &font, const FormProperty &property) const
{
    const std::string &name = property.name;
    if (name == "Font.Name") {
        font.SetName(String(property));
    } else if (name == "Font.Height") {
        font.SetHeight(Integer(property));
    } else if (name == "Font.Color") {
        font.SetColor(Color(property));
    } else if (name == "Font.Charset") {
        // Text is Unicode throughout; the default character set is the only one there is.
        if (Identifier(property) != "DEFAULT_CHARSET")
            InvalidValue(property, "only DEFAULT_CHARSET is supported");
    } else if (name == "Font.Style") {
        static const std::map<std::string, TFontStyle> styles = {{"fsBold", fsBold},
                                                                 {"fsItalic", fsItalic},
                                                                 {"fsUnderline", fsUnderline},
                                                                 {"fsStrikeOut", fsStrikeOut}};
        // The set replaces the font's whole style: [fsBold, fsItalic] gives both flags joined by
        // OR, and an empty set clears them all.
        TFontStyles style = 0;
        for (const std::string &item : Expect(property, FormValue::Kind::Set).set) {
            const auto found = styles.find(item);
            if (found == styles.end())
                InvalidValue(property, "unknown font style " + item);
            style |= found->second;
        }
        font.SetStyle(style);
    } else {
        return false;
    }
    return true;
}

void ReadForm(TForm *form, std::string_view description)
{
    const FormObject root = ParseFormText(description);
    // Checked before the form is touched, so a description meant for another class changes
    // nothing.
    if (root.className != form->ClassName())
        throw EReadError(FormLine(root.line) + "The form description is for " + root.className
                         + ", not " + form->ClassName());
    form->SetName(root.name);

    TReader reader(form);
    ReadProperties(form, root, reader);
    for (const FormObject &child : root.children) {
        // Components lie one level deep, directly under the form; a nested one is refused before
        // its parent is made.
        if (!child.children.empty())
            throw EReadError(FormLine(child.line) + "Error reading " + child.name
                             + ": it cannot hold components");
        const auto factory = ComponentClasses().find(child.className);
        if (factory == ComponentClasses().end())
            throw EClassNotFound(FormLine(child.line) + "Class " + child.className + " not found");
        TComponent *component = factory->second(form);
        component->SetName(child.name);
        form->BindComponent(component, child.className, child.line);
        ReadProperties(component, child, reader);
    }
    // Has to wait until the loop has bound every child.
    form->CheckFieldsBound(root.line);
    // Components come before the form, so the form's own Loaded finds theirs already done.
    for (TComponent *component : form->Components())
        component->Loaded();
    form->Loaded();
}

void ReadFormResource(TForm *form)
{
    std::string name = form->ClassName();
    // The inner cast matters: toupper is undefined for a negative char. A class TMainForm is
    // looked for at ":/forms/TMAINFORM".
    for (char &c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    QFile file(QString::fromStdString(":/forms/" + name));
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError("Resource " + name + " not found");
    const QByteArray text = file.readAll();
    ReadForm(form, std::string_view(text.constData(), static_cast<size_t>(text.size())));
}
