/*
 * Lays out a character's tip as rich text and shows it in a tooltip window placed clear of both
 * the character and the pointer. ShowAt takes finished HTML and the words to speak; it keeps those
 * words as the accessible name, which the next call compares with to tell whether the tip says
 * something new. A mouse event that does reach the window hides it and is sent on to the widget
 * below.
 */
#include "MemoTip.h"

#include "Announcer.h"
#include "QtBridge.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

MemoTip::MemoTip(QWidget *pane)
    : QLabel(pane, Qt::ToolTip | Qt::BypassGraphicsProxyWidget | Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("MemoTip"));
    // Taking the focus would make the pane's focusOutEvent hide the tip at once.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The colours and font of the desktop's tooltips, dark or light.
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    setTextFormat(Qt::RichText);
}

void MemoTip::ShowAt(const QString &html, const QString &spoken, const QRect &around,
                     const QPoint &pointer, bool asked)
{
    // Compared before setAccessibleName below overwrites the words of the last showing.
    const bool changed = spoken != accessibleName();
    setText(html);
    setAccessibleName(spoken);
    adjustSize();
    const QSize size = sizeHint();
    const QScreen *screen = QGuiApplication::screenAt(around.center());
    // With no screen under the character, a room of four tips each way keeps the clamping range
    // valid: a tip 200 wide may start from 0 to 599.
    const QRect room = screen ? screen->availableGeometry() : QRect(QPoint(), size * 4);
    // The pointer with the arrow drawn beside it.
    const int arrow = std::max(16, fontMetrics().height());
    // Starts 2 pixels up and left of the hot spot; a font 20 high gives a box of 20 by 28, a
    // smaller one at least 16 by 24.
    const QRect pointed(pointer - QPoint(2, 2), QSize(arrow, arrow + 8));
    constexpr int kGap = 4;
    const QPoint candidates[] = {
        {around.left(), around.bottom() + kGap},                        // below the character
        {pointed.right() + kGap, around.bottom() + kGap},               // below, past the pointer
        {around.left(), around.top() - kGap - size.height()},           // above the character
        {around.right() + kGap, around.top()},                          // after it
        {around.left() - kGap - size.width(), around.top()},            // before it
        {pointed.left() - kGap - size.width(), around.bottom() + kGap}, // below, before the pointer
    };
    QRect chosen;
    // The order is the preference. Each place is first pushed back into the room and then tested,
    // since the push may move it over the character: with the room's bottom at 1079, a tip 100
    // high meant for 1064 moves up to 979, covers a character at 1040 to 1060, and the next place
    // is tried.
    for (const QPoint &at : candidates) {
        QRect place(at, size);
        place.moveLeft(std::clamp(place.left(), room.left(), room.right() - size.width()));
        place.moveTop(std::clamp(place.top(), room.top(), room.bottom() - size.height()));
        if (chosen.isNull())
            chosen = place; // where no place is free of both, below the character
        if (!place.intersects(around) && !place.intersects(pointed)) {
            chosen = place;
            break;
        }
    }
    move(chosen.topLeft());
    show();
    raise();
    // Screen readers speak a tooltip as it comes to show (Orca, after F1); Qt says nothing of a
    // tooltip window showing, and a tip shown again with other words is one again.
    if (asked) {
        QAccessibleEvent event(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&event);
    } else if (changed) {
        // Unchanged words are not announced again.
        Announcer::Announce(parentWidget(), spoken); // the pane's window, not the tip's own
    }
}

void MemoTip::PassOn(QMouseEvent *event)
{
    const QPointF global = event->globalPosition();
    // Hidden before the lookup, or widgetAt could find the tip itself.
    hide();
    QWidget *under = QApplication::widgetAt(global.toPoint());
    if (!under)
        return;
    // Built anew because the local position must be in the receiver's coordinates; the type tells
    // press, release and double click apart.
    QMouseEvent forwarded(event->type(), under->mapFromGlobal(global), global, event->button(),
                          event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(under, &forwarded);
}

void MemoTip::mousePressEvent(QMouseEvent *event)
{
    PassOn(event);
}

void MemoTip::mouseReleaseEvent(QMouseEvent *event)
{
    PassOn(event);
}

void MemoTip::mouseDoubleClickEvent(QMouseEvent *event)
{
    PassOn(event);
}

QString MemoTipHtml(const CodeTip &tip, const QFont &paneFont)
{
    // QFontInfo gives pixels even for a font set in points. 13 pixels give 52, while 50 would give
    // 200 and are held to 160; an abbreviation gets half.
    const int pixels = std::min(4 * QFontInfo(paneFont).pixelSize(), 160);
    QString lines;
    for (const UnicodeString &line : tip.lines) {
        if (!line.empty())
            lines += QStringLiteral("<p style='white-space:pre'>%1</p>")
                         .arg(ToQString(line).toHtmlEscaped());
    }
    if (!tip.fields.empty()) {
        if (!tip.fieldsHeading.empty())
            lines += QStringLiteral("<p style='white-space:pre'><b>%1</b></p>")
                         .arg(ToQString(tip.fieldsHeading).toHtmlEscaped());
        lines += QStringLiteral("<table cellspacing='0' cellpadding='0'>");
        for (const auto &[label, value] : tip.fields)
            lines += QStringLiteral("<tr><td style='white-space:pre; padding-right:8px'>%1</td>"
                                    "<td style='white-space:pre'>%2</td></tr>")
                         .arg(ToQString(label).toHtmlEscaped(), ToQString(value).toHtmlEscaped());
        lines += QStringLiteral("</table>");
    }
    // Escaped before the note's markup is added, so that the tags stay tags.
    QString glyph = ToQString(tip.glyph).toHtmlEscaped();
    if (!tip.note.empty())
        glyph += QStringLiteral("<br><span style='font-size:small; font-weight:normal'>%1</span>")
                     .arg(ToQString(tip.note).toHtmlEscaped());
    // One arg call fills all the places in a single pass, so a %2 within the heading stays text.
    return QStringLiteral("<p style='white-space:pre'><b>%1</b></p>"
                          "<p align='center' style=\"font-family:'%2'; font-size:%3px;%4\">%5</p>")
               .arg(ToQString(tip.heading).toHtmlEscaped(), paneFont.family().toHtmlEscaped(),
                    QString::number(tip.abbreviated ? pixels / 2 : pixels),
                    tip.abbreviated ? QStringLiteral(" font-weight:bold;") : QString(), glyph)
           + lines;
}
