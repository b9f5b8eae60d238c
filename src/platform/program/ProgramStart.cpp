#include "ProgramStart.h"

#include "Application.h"
#include "Form.h"
#include "PlatformText.h"
#include "ProgramScale.h"
#include "QtBridge.h"
#include "TextFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace {

char g_programName[256] = "ascii-tabulka";

// The one line said when the window cannot be created, in the user's language.
void CannotCreateWindow(const char *reason)
{
    (void)std::fprintf(stderr, PlatformText("%s: cannot create the window: %s\n"), g_programName,
                       reason);
}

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

// Qt opens its window on X unless told otherwise or in a session that says it is Wayland's; a
// Wayland display without an X one is where the window opens.
void ChooseWaylandWithoutX()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "wayland");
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
    for (const auto &start : g_startMessages) {
        const QString &category = std::get<1>(start), &text = std::get<2>(start);
        unreachable =
            unreachable || text.contains(QLatin1String("connect to"), Qt::CaseInsensitive);
        if (category == QLatin1String("qt.qpa.plugin")
            && said == message.section(QLatin1Char('\n'), 0, 0))
            said = text.section(QLatin1Char('\n'), 0, 0);
    }
    const bool none =
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("DISPLAY");
    const std::string reason =
        none ? PlatformText(
            "neither a Wayland nor an X display is known (WAYLAND_DISPLAY and DISPLAY "
            "are not set)")
        : display.isEmpty() ? std::string(variable) + " is not set"
        : unreachable       ? "no connection to the display \"" + display.toStdString() + "\""
                            : said.toStdString();
    CannotCreateWindow(reason.c_str());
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
        CannotCreateWindow(std::strerror(EMFILE));
        return 1;
    }
    SetProgramScale(TakeScaleSettings(g_programName));
    ForgoAutolaunchedBus();
    AllowReadLeases();
    ChooseWaylandWithoutX();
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
            ShowApplicationError(e);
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
