/*
 * Routes a chart's mouse and key events either to the zoom gestures or on to QChartView. A left
 * press starts the band, moves stretch it, and the release asks it for the outcome, which picks
 * the virtual method to call. The band alone remembers whether a drag is on, so the handlers ask
 * it instead of keeping a flag.
 */
#include "chart/view/ZoomableChartView.h"

#include "chart/view/ZoomBand.h"

#include <QKeyEvent>
#include <QMouseEvent>

// QChartView is built first, so viewport() exists by the time the band becomes its child.
ZoomableChartView::ZoomableChartView(QWidget* parent) : QChartView(parent), band_(new ZoomBand(viewport())) {}

bool ZoomableChartView::TakesGesturesAt(const QPointF&) const { return true; }

bool ZoomableChartView::FollowDrag(QMouseEvent* event)
{
    if (!band_->Dragging())
        return false;
    band_->MoveTo(event->position().toPoint());
    event->accept();
    return true;
}

void ZoomableChartView::mousePressEvent(QMouseEvent* event)
{
    if (TakesGesturesAt(event->position())) {
        if (event->button() == Qt::RightButton) {
            event->accept();  // the release steps back
            return;
        }
        if (event->button() == Qt::LeftButton) {
            band_->Begin(event->position().toPoint());
            event->accept();
            return;
        }
    }
    QChartView::mousePressEvent(event);
}

void ZoomableChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (!FollowDrag(event))
        QChartView::mouseMoveEvent(event);
}

void ZoomableChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && TakesGesturesAt(event->position())) {
        StepBack();
        event->accept();
        return;
    }
    // The second release of a double click comes here with no drag on, since the double click
    // handler starts none, and goes to QChartView.
    if (event->button() != Qt::LeftButton || !band_->Dragging()) {
        QChartView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    QRect dragged;
    switch (band_->Finish(event->position().toPoint(), &dragged)) {
    case ZoomBand::Outcome::Backwards: ShowAll(); break;
    case ZoomBand::Outcome::Zoom: ZoomInto(dragged); break;
    case ZoomBand::Outcome::None: break;
    }
}

void ZoomableChartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!TakesGesturesAt(event->position())) {
        QChartView::mouseDoubleClickEvent(event);
        return;
    }
    ShowAll();
    event->accept();
}

void ZoomableChartView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QChartView::keyPressEvent(event);
        return;
    }
    // After Cancel the button's later release finds no drag on, so it cannot zoom.
    if (band_->Dragging())
        band_->Cancel();
    else
        ShowAll();
    event->accept();
}
