#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>

// What a form's canvas has drawn since it was last cleared: an image over the part of the
// client area drawn on, for the credit line a band one character high.
class CanvasLayer
{
public:
    // Grows the layer to cover `rect` (client-area coordinates) and hands `paint` a painter on
    // it in those coordinates. False when the layer cannot be painted on.
    bool Paint(const QRect &rect, qreal pixelRatio, const std::function<void(QPainter &)> &paint);
    // Lays the layer over what the window painted, within `region`.
    void Compose(QPainter &painter, const QRegion &region) const;
    void Clear() { m_image = QImage(); }

private:
    void Grow(const QRect &rect, qreal pixelRatio);

    QImage m_image;
    QRect m_rect;
};

// The Qt side of a form: its top-level window, which has no Qt parent and belongs to the form.
// What the canvas drew lasts until the window is shown or resized, or repainted in a new
// palette, as on a window whose client area is repainted then.
class FormWindow : public QWidget
{
public:
    FormWindow();

    // Resizes the window once the events being handled are done.
    void ResizeSoon(const QSize &size);

    CanvasLayer &Layer() { return m_layer; }

    // Told when the window was moved, resized or shown, or first drawn (`drawn`): its frame may
    // be known now.
    std::function<void(bool drawn)> OnGeometryChange;
    // Told when the window is closed.
    std::function<void()> OnClose;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    CanvasLayer m_layer;
    QTimer m_closeKept; // a close asked during long work, done once it is over
    bool m_drawn = false;
    QTimer m_resize;
    QSize m_resizeTo;
};
