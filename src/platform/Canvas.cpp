/*
 * Keeps text drawn at any moment in an off-screen image, so that it survives until the window next
 * paints. TextOut clips to the uncovered client area, has GrowLayer make room, draws into the
 * image and schedules a repaint; Compose later lays the image over what is being painted. The
 * image and its rectangle change together, except that clearing drops the image alone, so a null
 * image means the rectangle is stale.
 */
#include "Canvas.h"

#include "Exceptions.h"
#include "Form.h"
#include "QtBridge.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cmath>

// What the canvas drew since it was last cleared, and where on the client area it lies.
struct TCanvas::Layer
{
    QImage image;
    QRect rect;
};

TCanvas::TCanvas(TForm &form) : m_form(form), m_layer(std::make_unique<Layer>()) {}

// Defined here because the unique_ptr can only delete a Layer where that type is complete.
TCanvas::~TCanvas() = default;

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
        // A child that is a window has its geometry in screen coordinates, so it must not cut the
        // clip.
        if (!child->isHidden() && !child->isWindow())
            clip -= child->geometry();
    }
    if (clip.isEmpty())
        return;
    GrowLayer(clip.boundingRect(), window->devicePixelRatioF());

    QPainter painter;
    if (!painter.begin(&m_layer->image))
        throw EOutOfResources("Error creating window device context");
    painter.translate(-m_layer->rect.topLeft());
    // Set after the translation, so the region is read in client coordinates like the drawing
    // below.
    painter.setClipRegion(clip);
    painter.setFont(font);
    const QPalette &palette = window->palette();
    if (m_brush.Style() == bsSolid) {
        // Replaces the old pixels instead of blending, so earlier text does not show through.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(cell, ToQColor(m_brush.Color(), palette));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setPen(ToQColor(m_font.Color(), palette));
    painter.drawText(origin.x(), origin.y() + metrics.ascent(), string);
    painter.end();
    window->update(clip);
}

// The layer covers only what has been drawn since it was last cleared: for the credit line, a
// band one character high rather than the whole window.
void TCanvas::GrowLayer(const QRect &rect, qreal ratio)
{
    const QImage &old = m_layer->image;
    if (!old.isNull() && m_layer->rect.contains(rect))
        return;
    // For example, a layer at (40, 40) joined by a rectangle at (10, 10) starts at (10, 10), and
    // the old image is copied in at (30, 30).
    const QRect grown = old.isNull() ? rect : m_layer->rect.united(rect);
    QImage layer(QSize(ScaledPx(grown.width(), ratio), ScaledPx(grown.height(), ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    if (!old.isNull()) {
        QPainter painter(&layer);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(m_layer->rect.topLeft() - grown.topLeft(), old);
    }
    m_layer->image = std::move(layer);
    m_layer->rect = grown;
}

void TCanvas::Compose(QPainter &painter, const QRegion &region) const
{
    if (m_layer->image.isNull())
        return;
    painter.setClipRegion(region);
    painter.drawImage(m_layer->rect.topLeft(), m_layer->image);
}

void TCanvas::Clear()
{
    m_layer->image = QImage();
}
