#include "FormWindow.h"

#include "BusyWork.h"
#include "QtBridge.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>

bool CanvasLayer::Paint(const QRect &rect, qreal pixelRatio,
                        const std::function<void(QPainter &)> &paint)
{
    Grow(rect, pixelRatio);
    QPainter painter;
    if (!painter.begin(&m_image))
        return false;
    painter.translate(-m_rect.topLeft());
    paint(painter);
    return painter.end();
}

void CanvasLayer::Grow(const QRect &rect, qreal pixelRatio)
{
    if (!m_image.isNull() && m_rect.contains(rect))
        return;
    const QRect grown = m_image.isNull() ? rect : m_rect.united(rect);
    QImage layer(QSize(ScaledPx(grown.width(), pixelRatio), ScaledPx(grown.height(), pixelRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(pixelRatio);
    layer.fill(Qt::transparent);
    if (!m_image.isNull()) {
        QPainter painter(&layer);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(m_rect.topLeft() - grown.topLeft(), m_image);
    }
    m_image = std::move(layer);
    m_rect = grown;
}

void CanvasLayer::Compose(QPainter &painter, const QRegion &region) const
{
    if (m_image.isNull())
        return;
    painter.setClipRegion(region);
    painter.drawImage(m_rect.topLeft(), m_image);
}

namespace {

// Qt gives a plain top-level widget the role of a client area, which AT-SPI calls a filler;
// screen readers announce a window and its title by the frame role, as main windows have.
QAccessibleInterface *FormWindowAccessible(const QString &, QObject *object)
{
    auto *window = dynamic_cast<FormWindow *>(object);
    return window ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

} // namespace

FormWindow::FormWindow()
{
    static const bool installed = (QAccessible::installFactory(&FormWindowAccessible), true);
    (void)installed;
    m_resize.setSingleShot(true);
    m_resize.setInterval(0);
    connect(&m_resize, &QTimer::timeout, this, [this] { resize(m_resizeTo); });
    m_closeKept.setSingleShot(true);
    m_closeKept.setInterval(0);
    connect(&m_closeKept, &QTimer::timeout, this, &QWidget::close);
}

void FormWindow::ResizeSoon(const QSize &size)
{
    m_resizeTo = size;
    m_resize.start();
}

bool FormWindow::event(QEvent *event)
{
    // The window manager's frame is known only once the window is mapped; Qt's own decorations
    // under Wayland, only when it first draws (no move or resize tells of them).
    const bool firstDrawn = event->type() == QEvent::UpdateRequest && !std::exchange(m_drawn, true);
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize
         || event->type() == QEvent::Show || firstDrawn)
        && OnGeometryChange)
        OnGeometryChange(firstDrawn);
    return QWidget::event(event);
}

void FormWindow::showEvent(QShowEvent *)
{
    m_layer.Clear();
}

void FormWindow::resizeEvent(QResizeEvent *)
{
    m_layer.Clear();
}

void FormWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        m_layer.Clear();
    QWidget::changeEvent(event);
}

void FormWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    m_layer.Compose(painter, event->region());
}

void FormWindow::closeEvent(QCloseEvent *event)
{
    // Asked during long work (Alt+F4 on the window, say): kept, and done once the work is over,
    // so the program never ends in the middle of it.
    if (BusyWork::Active()) {
        event->ignore();
        BusyWork::WhenOver(this, [this] { m_closeKept.start(); });
        return;
    }
    event->accept();
    if (OnClose)
        OnClose();
}
