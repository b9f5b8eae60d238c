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
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QTranslator>
#include <algorithm>

TApplication *Application = nullptr;

namespace {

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
        return pixmap.size() == size
                   ? pixmap
                   : pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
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

// The program's own icon, which windows without one of their own show: the error box.
QIcon ProgramIcon()
{
    static const QIcon icon = [] {
        QMap<int, QString> images;
        for (const QFileInfo &image : QDir(QStringLiteral(":/MAINICON")).entryInfoList(QDir::Files))
            images.insert(image.baseName().toInt(), image.filePath());
        return images.isEmpty() ? QIcon() : QIcon(new SizedImagesIconEngine(images));
    }();
    return icon;
}

void ShowErrorBox(const QString &caption, const UnicodeString &text, QWidget *parent)
{
    // A message box: moved and closed, never resized, minimised or maximised.
    QMessageBox box(QMessageBox::Critical, caption, ToQString(text), QMessageBox::Ok, parent,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                        | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box.setTextFormat(Qt::PlainText);              // a file name is never markup
    box.button(QMessageBox::Ok)->setIcon(QIcon()); // as the window's own buttons, which have none
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowIcon(ProgramIcon()); // also before the program's icon is the application's
    box.exec();
}

} // namespace

TApplication::TApplication()
    : m_title(TitleFromPath(FromQString(QCoreApplication::applicationFilePath())))
{
    Application = this;
    SetHandlerExceptionHook([this](TObject *sender) { HandleException(sender); });
    // The interface is Czech throughout, Qt's own texts too: the panes' context menu, the error
    // box's button. Without Qt's translations installed they stay in English.
    m_translator = std::make_unique<QTranslator>();
    if (m_translator->load(QStringLiteral("qtbase_cs"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_translator.get());
}

TApplication::~TApplication()
{
    while (!m_forms.empty())
        m_forms.pop_back();
    QCoreApplication::removeTranslator(m_translator.get());
    if (Application == this) {
        SetHandlerExceptionHook({});
        Application = nullptr;
    }
}

UnicodeString TApplication::TitleFromPath(const UnicodeString &executablePath)
{
    const size_t slash = executablePath.rfind(u'/');
    UnicodeString name =
        slash == UnicodeString::npos ? executablePath : executablePath.substr(slash + 1);
    if (const size_t dot = name.find(u'.'); dot != UnicodeString::npos)
        name.resize(dot);
    if (name.empty())
        return name;
    const size_t first = QChar::isHighSurrogate(name[0]) && name.size() > 1 ? 2 : 1;
    return name.substr(0, first) + FromQString(ToQString(name.substr(first)).toLower());
}

void TApplication::Adopt(std::unique_ptr<TForm> owned)
{
    TForm *form = owned.get();
    m_forms.push_back(std::move(owned));
    if (!m_mainForm) {
        m_mainForm = form;
        form->OnClose = [this] { Terminate(); };
    }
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
    // The program's icon becomes the application's only now: a window is created with the
    // application's icon and is given its own just after, so the main window would have read
    // every image of the program's icon (and loaded Qt's image plugins) at each start.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(ProgramIcon());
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

void ShowApplicationError(const std::exception &e)
{
    const auto *own = dynamic_cast<const Exception *>(&e);
    ShowErrorBox(QStringLiteral("Application Error"),
                 ApplicationErrorText(
                     ExceptionClassName(e),
                     FromQString(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                     own ? own->ExceptAddr() : nullptr, ExceptionMessage(e)),
                 nullptr);
}
