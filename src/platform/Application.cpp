#include "Application.h"

#include "ErrorText.h"
#include "Exceptions.h"
#include "Form.h"
#include "FormReader.h"
#include "ProgramScale.h"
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
#include <QScopeGuard>
#include <QTranslator>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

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

void TApplication::Adopt(TForm *form)
{
    m_forms.emplace_back(form);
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

namespace {

char g_programName[256] = "ascii-tabulka";

// Descriptors 0, 1 and 2 open, on /dev/null where they were closed: otherwise the next file or
// connection opened takes the number, and what is written to "standard error" goes into it.
void OpenStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        // The lowest free number is the one closed.
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF && ::open("/dev/null", O_RDWR) < 0)
            return;
    }
}

// Qt needs descriptors to show anything: the display's connection, its event notifiers, font
// files, the shared memory of a window's pixels. With too few it shows error boxes without text,
// or waits for the display for ever. Takes what the hard limit allows where the soft one is lower.
constexpr rlim_t kDescriptorsNeeded = 20;

bool EnoughDescriptors()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kDescriptorsNeeded)
        return true;
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 1024);
    return limit.rlim_cur >= kDescriptorsNeeded && ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// Without a session bus, libdbus starts one for Qt's accessibility bridge (dbus-launch
// --autolaunch) that outlives the program. Where no bus is known, there is none.
void ForgoAutolaunchedBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus;
    if (!runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &bus) == 0)
        return; // libdbus finds the user's bus there
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

QList<std::tuple<QtMsgType, QString, QString>> g_startMessages;

// While the toolkit starts: Qt ends the process with abort() when no windowing system can be
// reached, after warnings of its own. One line instead, and the exit code of a program whose
// window cannot be created. Other messages wait until the start has worked.
void StartMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        g_startMessages.append({type, QString::fromUtf8(context.category), message});
        return;
    }
    const bool wayland =
        qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("wayland"));
    const char *variable = wayland ? "WAYLAND_DISPLAY" : "DISPLAY";
    const QByteArray display = qgetenv(variable);
    // The display, where Qt said it could not reach it; otherwise what Qt said, first of all
    // about its platform plugin.
    QString said = message.section(QLatin1Char('\n'), 0, 0);
    bool unreachable = false;
    for (const auto &[type, category, text] : g_startMessages) {
        unreachable =
            unreachable || text.contains(QLatin1String("connect to"), Qt::CaseInsensitive);
        if (category == QLatin1String("qt.qpa.plugin")
            && said == message.section(QLatin1Char('\n'), 0, 0))
            said = text.section(QLatin1Char('\n'), 0, 0);
    }
    const std::string reason =
        display.isEmpty() ? std::string(variable) + " is not set"
        : unreachable     ? "no connection to the display \"" + display.toStdString() + "\""
                          : said.toStdString();
    (void)std::fprintf(stderr, "%s: cannot create the window: %s\n", g_programName, reason.c_str());
    std::_Exit(1);
}

} // namespace

void SetDesktopEntry(const UnicodeString &id)
{
    QGuiApplication::setDesktopFileName(ToQString(id));
}

int RunProgram(int argc, char **argv, const std::function<void()> &entry)
{
    OpenStandardStreams();
    if (argc > 0 && argv[0] && *argv[0])
        (void)std::snprintf(
            g_programName, sizeof g_programName, "%s",
            QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toLocal8Bit().constData());
    if (!EnoughDescriptors()) {
        (void)std::fprintf(stderr, "%s: cannot create the window: %s\n", g_programName,
                           std::strerror(EMFILE));
        return 1;
    }
    SetProgramScale(TakeScaleSettings(g_programName));
    ForgoAutolaunchedBus();
    // Qt reads its own options from the command line; this program takes none.
    int qtArgc = argc > 0 ? 1 : 0;
    std::optional<QApplication> toolkit;
    if (!QCoreApplication::instance()) {
        {
            const QtMessageHandler previous = qInstallMessageHandler(StartMessages);
            const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
            toolkit.emplace(qtArgc, argv);
        }
        for (const auto &[type, category, message] : std::exchange(g_startMessages, {})) {
            const QByteArray name = category.toUtf8();
            QMessageLogContext context(nullptr, 0, nullptr, name.constData());
            qt_message_output(type, context, message);
        }
    }
    // A scale that Qt takes only as it starts: the program starts anew with it.
    if (toolkit && ScreensNeedNewStart(g_programName)) {
        toolkit.reset();
        (void)std::fflush(nullptr);
        ::execv("/proc/self/exe", argv);
    }
    QApplication::setQuitOnLastWindowClosed(false); // only closing the main form ends the program

    const int code = [&entry] {
        TApplication application;
        try {
            entry();
            return 0;
        } catch (const std::exception &e) {
            const auto *own = dynamic_cast<const Exception *>(&e);
            ShowErrorBox(
                QStringLiteral("Application Error"),
                ApplicationErrorText(
                    ExceptionClassName(e),
                    FromQString(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                    own ? own->ExceptAddr() : nullptr, ExceptionMessage(e)),
                nullptr);
        } catch (...) {
            (void)std::fprintf(stderr, "%s: an exception of an unknown kind ended the program\n",
                               g_programName);
        }
        return 1;
    }();
    // Qt 6.4's Wayland client now and then waits for good while it closes its connection (its
    // event thread stays in a read that nothing ends). The program's work is done and its forms
    // are gone: it ends here, without tearing the toolkit down.
    if (toolkit && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        (void)std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
