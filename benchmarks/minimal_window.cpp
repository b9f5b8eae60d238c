// The baseline for whole-program figures: a Qt program that shows one empty window of the same
// outer size and does nothing else. With --text the window shows one line of text, which is
// what it costs to load fonts at all.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(798, 575);
    if (argc > 1 && QByteArray(argv[1]) == "--text")
        new QLabel(QStringLiteral("ASCII tabulka"), &window);
    window.show();
    return QApplication::exec();
}
