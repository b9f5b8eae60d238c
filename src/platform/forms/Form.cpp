// The form: its published fields and handlers, its window's sizes at any scale, and its canvas,
// each small and all over the one window.
#include "Form.h"

#include "Control.h"
#include "FormReader.h"
#include "FormWindow.h"
#include "QtBridge.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QWidget>
#include <algorithm>
#include <cmath>

TForm::TForm(TComponent *owner)
    : TComponent(owner)
    , m_window(std::make_unique<FormWindow>())
    , m_canvas(*this, m_window->Layer())
{
    m_font.OnChange = [this] { m_window->setFont(ToQFont(m_font, m_scale)); };
    m_window->setFont(ToQFont(m_font, m_scale));
    m_window->OnGeometryChange = [this](bool drawn) { FrameKnown(drawn); };
    m_window->OnClose = [this] {
        if (OnClose)
            OnClose();
    };
}

TForm::~TForm()
{
    DestroyComponents(); // their widgets first: they are the window's children
    m_window.reset();
}

QWidget *TForm::Window() const
{
    return m_window.get();
}

TPublishedField::TPublishedField(TForm *form, const char *name, const char *className)
    : m_className(className)
{
    for (const auto &field : form->m_fields) {
        if (field.first == name)
            throw EReadError(form->ClassName() + " has two fields named " + name);
    }
    form->m_fields.emplace_back(name, this);
}

void TPublishedHandler::Register(TForm *form, const char *name, TNotifyEvent handler)
{
    form->m_handlers.emplace(name, std::move(handler));
}

TNotifyEvent TForm::MethodAddress(const std::string &name) const
{
    const auto found = m_handlers.find(name);
    return found == m_handlers.end() ? TNotifyEvent() : found->second;
}

void TForm::BindComponent(TComponent *component, const std::string &className, int line)
{
    const std::string &name = component->Name();
    const auto field = std::find_if(m_fields.begin(), m_fields.end(),
                                    [&](const auto &entry) { return entry.first == name; });
    const std::string at = FormLine(line) + "Error reading " + name + ": ";
    if (field == m_fields.end())
        throw EReadError(at + ClassName() + " has no field " + name);
    if (field->second->Bound())
        throw EReadError(at + "a component named " + name + " already exists");
    if (!field->second->Bind(component))
        throw EReadError(at + "its class " + className + " is not the field's, "
                         + field->second->m_className);
}

void TForm::CheckFieldsBound(int line) const
{
    for (const auto &[name, field] : m_fields) {
        if (!field->Bound())
            throw EReadError(FormLine(line) + "Error reading " + Name()
                             + ": the description has no component " + name);
    }
}

namespace {

double g_programScale = 1.0;

int Unscaled(int value, double scale)
{
    return static_cast<int>(std::lround(value / scale));
}

} // namespace

void SetProgramScale(double scale)
{
    g_programScale = scale;
}

int TForm::Width() const
{
    return Unscaled(m_window->frameGeometry().width() + m_assumedFrameWidth, m_scale);
}

int TForm::Height() const
{
    return Unscaled(m_window->frameGeometry().height() + m_assumedFrameHeight, m_scale);
}

void TForm::SetWidth(int width)
{
    m_outerWidth = width;
    m_outerHeight = Height();
    ApplyOuterSize();
}

void TForm::SetHeight(int height)
{
    m_outerWidth = Width();
    m_outerHeight = height;
    ApplyOuterSize();
}

namespace {

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

void TForm::ApplyOuterSize()
{
    QSize frame = m_window->frameGeometry().size() - m_window->geometry().size();
    m_outerSizePending = frame.isNull() && !m_window->isVisible();
    if (m_outerSizePending && OnWayland()) {
        // A Wayland window has the compositor's decorations, whose size no client can learn,
        // unless Qt draws its own, which it knows once the first frame is drawn. Until then the
        // window is sized for the first case, within a frame as X11's window managers typically
        // draw it (a pixel each side and a 24-pixel title bar), so that it starts at its size:
        // a compositor may answer the first frame with a configure of that frame's size.
        frame = QSize(ScaledPx(2, m_scale), ScaledPx(25, m_scale));
        m_assumedFrameWidth = frame.width(); // the outer size is told with it
        m_assumedFrameHeight = frame.height();
    } else {
        frame += QSize(m_assumedFrameWidth, m_assumedFrameHeight);
    }
    ResizeWithin(frame);
}

void TForm::ResizeWithin(const QSize &frame)
{
    m_window->resize(ScaledPx(m_outerWidth, m_scale) - frame.width(),
                     ScaledPx(m_outerHeight, m_scale) - frame.height());
}

void TForm::FrameKnown(bool drawn)
{
    if (!m_outerSizePending)
        return;
    const QSize frame = m_window->frameGeometry().size() - m_window->geometry().size();
    if (m_assumedFrameWidth == 0 && m_assumedFrameHeight == 0) {
        if (frame.isNull())
            return; // X11: the window manager's frame comes with a later move or resize
        m_outerSizePending = false;
        ResizeWithin(frame);
        return;
    }
    if (!drawn)
        return;
    m_outerSizePending = false;
    if (frame.isNull())
        return; // the compositor's decorations, as assumed
    // Qt's own decorations: the outer size within them. Not while Qt hands the first frame to
    // the compositor: a resize from there leaves the window's later frames uncommitted.
    m_assumedFrameWidth = 0;
    m_assumedFrameHeight = 0;
    m_window->ResizeSoon(QSize(ScaledPx(m_outerWidth, m_scale), ScaledPx(m_outerHeight, m_scale))
                         - frame);
}

int TForm::ClientWidth() const
{
    return Unscaled(m_window->width(), m_scale);
}

void TForm::SetClientWidth(int width)
{
    m_window->resize(ScaledPx(width, m_scale), m_window->height());
}

int TForm::ClientHeight() const
{
    return Unscaled(m_window->height(), m_scale);
}

void TForm::SetClientHeight(int height)
{
    m_window->resize(m_window->width(), ScaledPx(height, m_scale));
}

UnicodeString TForm::Caption() const
{
    return FromQString(m_window->windowTitle());
}

void TForm::SetCaption(const UnicodeString &caption)
{
    m_window->setWindowTitle(ToQString(caption));
}

void TForm::SetColor(TColor color)
{
    m_color = color;
    if (IsSystemColor(color)) {
        m_window->setBackgroundRole(SystemColorRole(color));
    } else {
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, ToQColor(color, palette));
        m_window->setPalette(palette);
        m_window->setBackgroundRole(QPalette::Window);
    }
    m_window->setAutoFillBackground(true);
}

void TForm::Show()
{
    m_window->show();
}

bool TForm::Visible() const
{
    return m_window->isVisible();
}

void TForm::SetName(const std::string &name)
{
    TComponent::SetName(name);
    m_window->setObjectName(QString::fromStdString(name));
}

void TForm::DoCreate()
{
    Fire(m_onCreate);
}

void TForm::ReadProperty(const FormProperty &property, TReader &reader)
{
    const std::string &name = property.name;
    if (name == "Left" || name == "Top") {
        reader.Integer(property); // the window manager places new windows
    } else if (name == "Caption") {
        SetCaption(reader.String(property));
    } else if (name == "ClientWidth") {
        SetClientWidth(reader.Integer(property));
    } else if (name == "ClientHeight") {
        SetClientHeight(reader.Integer(property));
    } else if (name == "Color") {
        SetColor(reader.Color(property));
    } else if (name == "Icon.Data") {
        const QIcon icon = IconFromIco(reader.Binary(property));
        if (icon.isNull())
            reader.InvalidValue(property, "not an icon");
        m_window->setWindowIcon(icon);
    } else if (name == "OldCreateOrder") {
        if (reader.Boolean(property))
            reader.InvalidValue(property, "OnCreate always runs after loading");
    } else if (name == "OnCreate") {
        m_onCreate = reader.Method(property);
    } else if (name == "PixelsPerInch") {
        // Qt's device-independent pixels are 96 per inch at any resolution.
        if (reader.Integer(property) != TFont::PixelsPerInch)
            reader.InvalidValue(property, "layouts are made for 96 pixels per inch");
    } else if (name == "TextHeight") {
        m_textHeight = reader.Integer(property);
        if (m_textHeight <= 0)
            reader.InvalidValue(property, "must be positive");
    } else if (!reader.FontProperty(m_font, property)) {
        TComponent::ReadProperty(property, reader);
    }
}

void TForm::Loaded()
{
    // One factor for the whole window: the stored layout and everything set later alike.
    const QSize client(ClientWidth(), ClientHeight());
    const int measured = QFontMetrics(ToQFont(m_font, 1.0)).height();
    m_scale = (measured == m_textHeight ? 1.0 : double(measured) / m_textHeight) * g_programScale;
    m_window->setFont(ToQFont(m_font, m_scale));
    m_window->resize(ScaledPx(client.width(), m_scale), ScaledPx(client.height(), m_scale));
    for (TComponent *component : Components()) {
        if (auto *control = dynamic_cast<TControl *>(component))
            control->ApplyScale();
    }
    ApplyTabOrder();
    m_canvas.Font()->Assign(m_font);
}

void TForm::ApplyTabOrder()
{
    std::vector<TControl *> controls;
    for (TComponent *component : Components()) {
        if (auto *control = dynamic_cast<TControl *>(component))
            controls.push_back(control);
    }
    std::stable_sort(controls.begin(), controls.end(), [](TControl *a, TControl *b) {
        return unsigned(a->TabOrder()) < unsigned(b->TabOrder());
    });
    for (size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1]->Widget(), controls[i]->Widget());
    if (!controls.empty())
        controls.front()->SetFocus(); // the first in tab order has the focus when shown
}
