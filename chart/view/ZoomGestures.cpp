/*
 * Turns mouse and key events into calls of the actions given at construction. A left drag runs
 * through Press, Move and Release, with the band holding its state between them, while a right
 * click acts on its release. A false return leaves the event to the caller.
 */
#include "chart/view/ZoomGestures.h"

#include "chart/view/ZoomBand.h"

#include <QKeyEvent>
#include <QMouseEvent>

// The band is a child of the viewport, which deletes it, so these handlers must not run once the
// viewport is gone.
ZoomGestures::ZoomGestures(QWidget* viewport, Actions actions)
    : band_(new ZoomBand(viewport)), actions_(std::move(actions))
{}

bool ZoomGestures::Press(QMouseEvent* event)
{
    if (!Applies(event->position()))
        return false;
    if (event->button() == Qt::RightButton) {
        event->accept();  // the release steps back
        return true;
    }
    if (event->button() == Qt::LeftButton) {
        band_->Begin(event->position().toPoint());
        event->accept();
        return true;
    }
    return false;
}

bool ZoomGestures::Move(QMouseEvent* event)
{
    if (!band_->Dragging())
        return false;
    band_->MoveTo(event->position().toPoint());
    event->accept();
    return true;
}

bool ZoomGestures::Release(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && Applies(event->position())) {
        actions_.stepBack();
        event->accept();
        return true;
    }
    // Applies is not asked for a left release: a drag begun inside the area may end outside it.
    if (event->button() != Qt::LeftButton || !band_->Dragging())
        return false;
    event->accept();
    QRect dragged;
    switch (band_->Finish(event->position().toPoint(), &dragged)) {
    case ZoomBand::Outcome::Backwards: actions_.showAll(); break;
    case ZoomBand::Outcome::Zoom: actions_.zoomInto(dragged); break;
    case ZoomBand::Outcome::None: break;
    }
    return true;
}

bool ZoomGestures::DoubleClick(QMouseEvent* event)
{
    if (!Applies(event->position()))
        return false;
    actions_.showAll();
    event->accept();
    return true;
}

bool ZoomGestures::Key(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    if (band_->Dragging())
        band_->Cancel();
    else
        actions_.showAll();
    event->accept();
    return true;
}
