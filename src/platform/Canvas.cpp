#include "Canvas.h"

#include "Exceptions.h"
#include "Form.h"
#include "QtBridge.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cmath>

TCanvas::TCanvas(TForm &form) : m_form(form), m_layer(std::make_unique<QImage>())
{
}

TCanvas::~TCanvas() = default;

void TCanvas::TextOut(int x, int y, const UnicodeString &text)
{
    QWidget *window = m_form.Window();
    const QSize client = window->size();
    if (client.isEmpty())
        return;
    const qreal ratio = window->devicePixelRatioF();
    const QSize pixels(std::lround(client.width() * ratio), std::lround(client.height() * ratio));
    if (m_layer->size() != pixels) {
        *m_layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_layer->setDevicePixelRatio(ratio);
        m_layer->fill(Qt::transparent);
    }
    QPainter painter;
    if (!painter.begin(m_layer.get()))
        throw EOutOfResources("Error creating window device context");

    const double scale = m_form.ScaleFactor();
    const QString string = ToQString(text);
    painter.setFont(ToQFont(m_font, scale));
    const QFontMetrics metrics = painter.fontMetrics();
    const QPoint origin(std::lround(x * scale), std::lround(y * scale));
    const QRect cell(origin, QSize(metrics.horizontalAdvance(string), metrics.height()));

    // The client area less the child controls, as they stand now.
    QRegion clip(QRect(QPoint(), client));
    for (QWidget *child : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden() && !child->isWindow())
            clip -= child->geometry();
    }
    clip &= cell;
    if (clip.isEmpty())
        return;
    painter.setClipRegion(clip);
    const QPalette &palette = window->palette();
    if (m_brush.Style() == bsSolid) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(cell, ToQColor(m_brush.Color(), palette));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setPen(ToQColor(m_font.Color(), palette));
    painter.drawText(origin.x(), origin.y() + metrics.ascent(), string);
    painter.end();
    window->update(clip);
}

void TCanvas::Compose(QPainter &painter, const QRegion &region) const
{
    if (m_layer->isNull())
        return;
    painter.setClipRegion(region);
    painter.drawImage(QPoint(), *m_layer);
}

void TCanvas::Clear()
{
    *m_layer = QImage();
}
