#pragma once

#include "CodeTip.h"

#include <QLabel>
#include <QString>

class QFont;

// A tip as the tooltip shows it, and as screen readers speak it.
struct MemoTipTexts
{
    QString html;
    QString spoken;
};

// A tip as the tooltip shows it: the heading, the character large (in the pane's font) or its
// abbreviation, its note, its lines, and its table.
QString MemoTipHtml(const CodeTip &tip, const QFont &paneFont);

// A tip a pane shows at its caret (F1, Ctrl+I): a tooltip of the pane's own. Qt's tooltip closes
// as soon as the pointer is over it, which it is where the user clicked before pressing F1; this
// one only the pane closes, and it lies where it covers neither the character it tells of nor
// the pointer. Clicks go through it to what lies under it. Screen readers see it as a tooltip
// whose name is what it says, in the order it is spoken.
class MemoTip : public QLabel
{
    Q_OBJECT

public:
    explicit MemoTip(QWidget *pane);

    // Shows the text beside `around` (the character's place on the screen), away from `pointer`;
    // `asked` where the user asked for it (F1), when screen readers are told it shows. A tip
    // that only follows the caret is told through the window's announcer instead, so that it is
    // heard once, whatever the screen reader's tooltip setting.
    void ShowAt(const QString &html, const QString &spoken, const QRect &around,
                const QPoint &pointer, bool asked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Where input transparency is not had, a click goes on to the window under it here.
    void PassOn(QMouseEvent *event);
};
