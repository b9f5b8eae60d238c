// The baselines for whole-program figures, each a plain Qt program:
//   (none)   one empty window of the program's outer size, doing nothing else;
//   --text   the same window with one line of text, which is what loading a font costs at all;
//   --same   the program's window built in Qt directly: the same panes and buttons at the same
//            places in the same fonts, Qt's Czech translation, and t11_uvod.txt from the current
//            folder read into the lower pane (as UTF-8; the program's own reader is what is timed).
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTranslator>
#include <QWidget>

namespace {

QFont Font(const QString &family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void BuildSameWindow(QWidget &window)
{
    window.setFont(Font(QStringLiteral("DejaVu Sans"), 11));
    auto *table = new QPlainTextEdit(&window);
    table->setGeometry(8, 8, 776, 438);
    auto *intro = new QPlainTextEdit(&window);
    intro->setGeometry(8, 472, 776, 86);
    intro->setFont(Font(QStringLiteral("DejaVu Sans"), 13));
    QFile file(QStringLiteral("t11_uvod.txt"));
    if (file.open(QIODevice::ReadOnly))
        intro->setPlainText(QString::fromUtf8(file.readAll()));
    auto *makeTable = new QPushButton(QStringLiteral("Vytvoř ASCII tabulku"), &window);
    makeTable->setGeometry(8, 447, 498, 24);
    makeTable->setFont(Font(QStringLiteral("DejaVu Sans"), 16, true));
    auto *fragments =
        new QPushButton(QStringLiteral("Zobrazit fragmenty zdrojového kódu"), &window);
    fragments->setGeometry(512, 447, 272, 24);
    auto *credit = new QLabel(QStringLiteral("\u00A9 ASCII tabulka 2026"), &window);
    credit->setFont(Font(QStringLiteral("Liberation Mono"), 13));
    credit->move(8, 560);
}

} // namespace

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
