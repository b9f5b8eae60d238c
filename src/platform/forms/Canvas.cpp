/*
 * Measures text at the form's scale, cuts its cell down to the client area that no child control
 * covers, paints that into the window's layer and asks the window to repaint it.
 */
#include "Canvas.h"

#include "Exceptions.h"
#include "Form.h"
#include "FormWindow.h"
#include "QtBridge.h"

#include <QPainter>
#include <QWidget>

void TCanvas::TextOut(int x, int y, const UnicodeString &text)
{
    QWidget *window = m_form.Window();
    const QRect client(QPoint(), window->size());
    const double scale = m_form.ScaleFactor();
    const QString string = ToQString(text);
    const QFont font = ToQFont(m_font, scale);
    const QFontMetrics metrics(font, window);
    const QPoint origin(ScaledPx(x, scale), ScaledPx(y, scale));
    const QRect cell(origin, QSize(metrics.horizontalAdvance(string), metrics.height()));

    // The client area less the child controls, as they stand now.
    QRegion clip(client & cell);
    for (QWidget *child : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Not isVisible: before the window is first shown its children are not visible yet, but
        // they still count as covering.
        if (!child->isHidden() && !child->isWindow())
            clip -= child->geometry();
    }
    if (clip.isEmpty())
        return;
    const QPalette &palette = window->palette();
    const bool painted =
        m_layer.Paint(clip.boundingRect(), window->devicePixelRatioF(), [&](QPainter &painter) {
            painter.setClipRegion(clip);
            painter.setFont(font);
            // Source replaces the layer's pixels instead of blending, so text drawn here earlier
            // does not show through the fill.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(cell,
                             ToQColor(m_form.Color(), palette)); // the brush: the form's colour
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setPen(ToQColor(m_font.Color(), palette));
            // drawText takes the baseline, not the top: a cell top at 20 with an ascent of 12
            // gives y 32.
            painter.drawText(origin.x(), origin.y() + metrics.ascent(), string);
        });
    if (!painted)
        throw EOutOfResources("Error creating window device context");
    window->update(clip);
}
