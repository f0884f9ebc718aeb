/*
 * Shows the frame of one drag: Begin fixes a corner, MoveTo stretches the widget from that corner
 * to the mouse, and Finish or Cancel ends the drag and hides the frame.
 */
#include "chart/view/ZoomBand.h"

#include <QPainter>
#include <QPen>

ZoomBand::ZoomBand(QWidget* parent) : QWidget(parent)
{
    // The view under the band keeps receiving the drag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void ZoomBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPen pen(Qt::black, kPenWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen so both pixels of the frame fall inside the widget.
    const qreal half = kPenWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

void ZoomBand::Begin(const QPoint& origin)
{
    origin_ = origin;
    dragging_ = true;
    setGeometry(QRect(origin_, QSize()));
    show();
}

void ZoomBand::MoveTo(const QPoint& pos)
{
    if (dragging_)
        setGeometry(QRect(origin_, pos).normalized());
}

void ZoomBand::Cancel()
{
    dragging_ = false;
    hide();
}

ZoomBand::Outcome ZoomBand::Finish(const QPoint& end, QRect* dragged)
{
    if (!dragging_)
        return Outcome::None;
    // Cancel leaves origin_ alone, so the rectangle can still be built from it.
    Cancel();
    *dragged = QRect(origin_, end).normalized();
    // QRect counts both corner pixels: a drag from x 10 to x 13 is 4 wide, just enough.
    if (dragged->width() < kMinDragPixels || dragged->height() < kMinDragPixels)
        return Outcome::None;
    // Only x decides the direction: a drag to the right and upwards still zooms.
    return end.x() < origin_.x() ? Outcome::Backwards : Outcome::Zoom;
}
