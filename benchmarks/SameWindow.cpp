/*
 * Fills a window given by the caller with two text panes, two buttons and a label, and returns;
 * the rest happens in the click handlers. Both handlers replace the text of the upper pane, while
 * the lower one is filled once, during the build. The window is the parent of the widgets and
 * deletes them with itself.
 */
#include "SameWindow.h"

#include "TableRow.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStringDecoder>
#include <QWidget>

namespace {

// In points, so that zoomIn has a size to step from: the pixels at 96 dots an inch.
QFont Font(const QString &family, int pixels, bool bold = false)
{
    QFont font(family);
    // 11 pixels give 8.25 points and 16 give 12; setPointSize would take whole points only.
    font.setPointSizeF(pixels * 72.0 / 96.0);
    font.setBold(bold);
    return font;
}

QPlainTextEdit *Pane(QWidget &window, const char *name, const QRect &place)
{
    auto *pane = new QPlainTextEdit(&window);
    pane->setObjectName(QLatin1String(name));
    pane->setGeometry(place);
    // What a user of plain Qt has for Ctrl+Plus: zoomIn.
    auto *zoom = new QShortcut(QKeySequence::ZoomIn, pane, pane, [pane] { pane->zoomIn(); });
    // Both panes bind the same keys in one window. With the default window-wide context Qt would
    // find two matches and zoom neither; this way the pane with the focus answers.
    zoom->setContext(Qt::WidgetShortcut);
    return pane;
}

QPushButton *Button(QWidget &window, const char *name, const QString &caption, const QRect &place)
{
    auto *button = new QPushButton(caption, &window);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    return button;
}

} // namespace

void BuildSameWindow(QWidget &window, const QByteArray &encoding)
{
    window.setFont(Font(QStringLiteral("DejaVu Sans"), 11));
    QPlainTextEdit *table = Pane(window, "Memo1", {8, 8, 776, 438});
    QPlainTextEdit *intro = Pane(window, "Memo2", {8, 472, 776, 86});
    intro->setFont(Font(QStringLiteral("DejaVu Sans"), 13));
    QFile file(QStringLiteral("t11_uvod.txt"));
    if (file.open(QIODevice::ReadOnly))
        intro->setPlainText(QString::fromUtf8(file.readAll()));
    QPushButton *makeTable =
        Button(window, "Button1", QStringLiteral("Vytvoř ASCII tabulku"), {8, 447, 498, 24});
    makeTable->setFont(Font(QStringLiteral("DejaVu Sans"), 16, true));
    QObject::connect(makeTable, &QPushButton::clicked, table, [table] {
        table->clear();
        int column = 0;
        for (int row = 0; row < TableRows; ++row) {
            UnicodeString text;
            AppendTableRow(text, row, column);
            table->appendPlainText(
                QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
        }
    });
    QPushButton *fragments =
        Button(window, "Button2", QStringLiteral("Zobrazit fragmenty zdrojového kódu"),
               {512, 447, 272, 24});
    // The encoding is captured by value, since the handler runs after this call has returned and
    // its argument may be gone.
    QObject::connect(fragments, &QPushButton::clicked, table, [table, encoding] {
        QFile source(QStringLiteral("t11_Butt2.txt"));
        // Without the file the pane keeps the text it has.
        if (!source.open(QIODevice::ReadOnly))
            return;
        // A decoder carries state from call to call, so each click makes a new one.
        QStringDecoder decoder(encoding.constData());
        if (!decoder.isValid())
            qFatal("no decoder for %s", encoding.constData());
        table->setPlainText(decoder(source.readAll()));
    });
    auto *credit = new QLabel(QStringLiteral("\u00A9 ASCII tabulka 2026"), &window);
    credit->setFont(Font(QStringLiteral("Liberation Mono"), 13));
    credit->move(8, 560);
}
