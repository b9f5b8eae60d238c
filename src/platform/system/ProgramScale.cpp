#include "ProgramScale.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kSmallestScale = 0.25;
constexpr double kLargestScale = 8;
constexpr double kBaseDpi = 96; // the dots per inch at scale 1
// Set for the new start, so that a screen that cannot be held is not started anew for ever.
constexpr char kStartedAnew[] = "ASCII_TABULKA_SCALE_HELD";

// A setting's value as a scale: its number held between the two, or 1 where it is no positive
// number. Says so where it differs from what was asked.
double HeldScale(const char *program, const char *setting, const QByteArray &value,
                 double perUnit = 1)
{
    bool ok = false;
    const double asked = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(asked) || asked <= 0) {
        (void)std::fprintf(stderr, "%s: %s %s is no scale a screen shows; using %g\n", program,
                           setting, value.constData(), perUnit);
        return 1;
    }
    const double held = std::clamp(asked / perUnit, kSmallestScale, kLargestScale);
    if (held != asked / perUnit)
        (void)std::fprintf(stderr, "%s: %s %s is beyond what a screen shows; using %g\n", program,
                           setting, value.constData(), held * perUnit);
    return held;
}

} // namespace

double TakeScaleSettings(const char *programName)
{
    if (const QByteArray dpi = qgetenv("QT_FONT_DPI"); !dpi.isEmpty())
        qputenv("QT_FONT_DPI",
                QByteArray::number(
                    std::lround(kBaseDpi * HeldScale(programName, "QT_FONT_DPI", dpi, kBaseDpi))));
    // Factors below 1 the forms apply themselves (the smallest, where screens differ).
    double own = 1;
    // "1.5;2" by the screens' order, or "HDMI-1=1.5;DP-1=2" by their names.
    if (const QByteArray screens = qgetenv("QT_SCREEN_SCALE_FACTORS"); !screens.isEmpty()) {
        QList<QByteArray> held;
        for (const QByteArray &entry : screens.split(';')) {
            const qsizetype equals = entry.indexOf('=');
            const QByteArray name = equals < 0 ? QByteArray() : entry.left(equals + 1);
            const double factor =
                HeldScale(programName, "QT_SCREEN_SCALE_FACTORS", entry.mid(equals + 1));
            own = std::min(own, factor);
            held << name + QByteArray::number(std::max(factor, 1.0));
        }
        qputenv("QT_SCREEN_SCALE_FACTORS", held.join(';'));
    }
    if (const QByteArray value = qgetenv("QT_SCALE_FACTOR"); !value.isEmpty()) {
        const double factor = HeldScale(programName, "QT_SCALE_FACTOR", value);
        own *= std::min(factor, 1.0);
        if (factor >= 1)
            qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
        else
            qunsetenv("QT_SCALE_FACTOR");
    }
    return std::max(own, kSmallestScale);
}

bool ScreensNeedNewStart(const char *programName)
{
    if (qEnvironmentVariableIsSet(kStartedAnew))
        return false;
    // What the settings taken above make of each screen's scale; the rest is its dots per inch.
    const double asked =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").toDouble() : 1.0;
    const QList<QByteArray> screens = qgetenv("QT_SCREEN_SCALE_FACTORS").split(';');
    const QList<QScreen *> shown = QGuiApplication::screens();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const double ratio = shown[i]->devicePixelRatio();
        if (ratio >= kSmallestScale && ratio <= kLargestScale)
            continue;
        double settings = asked;
        for (qsizetype k = 0; k < screens.size(); ++k) {
            const qsizetype equals = screens[k].indexOf('=');
            if (equals < 0 ? k == i : screens[k].left(equals) == shown[i]->name().toUtf8())
                settings *= screens[k].mid(equals + 1).toDouble();
        }
        if (!(settings > 0))
            settings = 1;
        const double dpi = kBaseDpi * ratio / settings;
        const double held =
            std::clamp(kBaseDpi * std::clamp(ratio, kSmallestScale, kLargestScale) / settings,
                       kBaseDpi * kSmallestScale, kBaseDpi * kLargestScale);
        (void)std::fprintf(stderr,
                           "%s: the screen's %.0f dots per inch are beyond what a screen shows; "
                           "using %.0f\n",
                           programName, dpi, held);
        qputenv("QT_FONT_DPI", QByteArray::number(std::lround(held)));
        qputenv(kStartedAnew, "1");
        return true;
    }
    return false;
}
