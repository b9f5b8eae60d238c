// The baseline for whole-program figures: a Qt program that shows one empty window of the same
// outer size and does nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(798, 575);
    window.show();
    return QApplication::exec();
}
