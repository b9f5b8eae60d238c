// The baselines for whole-program figures, each a plain Qt program:
//   (none)   one empty window of the program's outer size, doing nothing else;
//   --text   the same window with one line of text, which is what loading a font costs at all;
//   --same   the program's window built in Qt directly (SameWindow.h), with Qt's Czech
//            translation.
#include "SameWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    QTranslator translator;
    if (mode == "--same"
        && translator.load(QStringLiteral("qtbase_cs"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(798, 575);
    if (mode == "--text")
        new QLabel(QStringLiteral("ASCII tabulka"), &window);
    else if (mode == "--same")
        BuildSameWindow(window);
    window.show();
    return QApplication::exec();
}
