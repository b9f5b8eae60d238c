#include "Application.h"

#include "ErrorText.h"
#include "Exceptions.h"
#include "Form.h"
#include "FormReader.h"
#include "QtBridge.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QMessageBox>
#include <optional>

TApplication *Application = nullptr;

namespace {

void ShowErrorBox(const QString &caption, const UnicodeString &text, QWidget *parent)
{
    QMessageBox box(QMessageBox::Critical, caption, ToQString(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText); // a file name is never markup
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

// An icon of images named after their sizes, each read only when it is first shown: the
// program's own window has an icon of its own, so most runs never read them.
class SizedImagesIconEngine : public QIconEngine
{
public:
    explicit SizedImagesIconEngine(QMap<int, QString> images) : m_images(std::move(images)) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // The smallest image at least as large as asked for, else the largest.
        auto image = m_images.lowerBound(std::max(size.width(), size.height()));
        if (image == m_images.end())
            --image;
        QPixmap pixmap;
        if (!QPixmapCache::find(image.value(), &pixmap)) {
            pixmap.load(image.value());
            QPixmapCache::insert(image.value(), pixmap);
        }
        return pixmap.size() == size ? pixmap : pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int size : m_images.keys())
            sizes << QSize(size, size);
        return sizes;
    }

    QIconEngine *clone() const override { return new SizedImagesIconEngine(m_images); }

private:
    QMap<int, QString> m_images;
};

} // namespace

TApplication::TApplication()
    : m_title(TitleFromPath(FromQString(QCoreApplication::applicationFilePath())))
{
    Application = this;
    // The program's own icon, which a window without one of its own shows.
    QMap<int, QString> images;
    for (const QFileInfo &image : QDir(QStringLiteral(":/MAINICON")).entryInfoList(QDir::Files))
        images.insert(image.baseName().toInt(), image.filePath());
    if (!images.isEmpty())
        QApplication::setWindowIcon(QIcon(new SizedImagesIconEngine(images)));
}

TApplication::~TApplication()
{
    while (!m_forms.empty())
        m_forms.pop_back();
    if (Application == this)
        Application = nullptr;
}

UnicodeString TApplication::TitleFromPath(const UnicodeString &executablePath)
{
    const size_t slash = executablePath.rfind(u'/');
    UnicodeString name = slash == UnicodeString::npos ? executablePath : executablePath.substr(slash + 1);
    if (const size_t dot = name.find(u'.'); dot != UnicodeString::npos)
        name.resize(dot);
    if (name.empty())
        return name;
    const size_t first = QChar::isHighSurrogate(name[0]) && name.size() > 1 ? 2 : 1;
    return name.substr(0, first) + FromQString(ToQString(name.substr(first)).toLower());
}

void TApplication::Adopt(TForm *form)
{
    m_forms.emplace_back(form);
    if (!m_mainForm)
        m_mainForm = form;
}

void TApplication::LoadForm(TForm *form)
{
    ReadFormResource(form);
    form->DoCreate();
}

void TApplication::ShowMainForm()
{
    if (m_mainForm)
        m_mainForm->Show();
}

void TApplication::Run()
{
    ShowMainForm();
    QApplication::exec();
}

void TApplication::Terminate()
{
    QCoreApplication::quit();
}

void TApplication::HandleException(TObject *)
{
    try {
        throw;
    } catch (const std::exception &e) {
        ShowException(e);
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
}

void TApplication::ShowException(const std::exception &e)
{
    QWidget *parent = m_mainForm && m_mainForm->Visible() ? m_mainForm->Window() : nullptr;
    ShowErrorBox(ToQString(m_title), ErrorBoxText(e), parent);
}

int RunProgram(int argc, char **argv, const std::function<void()> &entry)
{
    // Qt reads its own options from the command line; this program takes none.
    int qtArgc = argc > 0 ? 1 : 0;
    std::optional<QApplication> toolkit;
    if (!QCoreApplication::instance())
        toolkit.emplace(qtArgc, argv);
    QApplication::setQuitOnLastWindowClosed(false); // only closing the main form ends the program

    TApplication application;
    try {
        entry();
        return 0;
    } catch (const std::exception &e) {
        const auto *own = dynamic_cast<const Exception *>(&e);
        ShowErrorBox(QStringLiteral("Application Error"),
                     ApplicationErrorText(ExceptionClassName(e),
                                          FromQString(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                                          own ? own->ExceptAddr() : nullptr, ExceptionMessage(e)),
                     nullptr);
    } catch (...) {
    }
    return 1;
}
