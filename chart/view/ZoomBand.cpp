#include "chart/view/ZoomBand.h"

#include <QPainter>
#include <QPen>

ZoomBand::ZoomBand(QWidget* parent)
    : QWidget(parent)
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
