#pragma once
// The gestures both charts zoom by, the main window's and the analysis window's: drag a
// rectangle left to right to zoom into it, right to left to show everything; a right
// click steps back; a double click or Escape shows everything (Escape first ends a drag
// on its way). Each chart says where the gestures apply and what each step does; this
// keeps the band and the rules, so the two charts cannot come to answer a hand apart.
#include <QPointF>
#include <QRect>

#include <functional>

class QKeyEvent;
class QMouseEvent;
class QWidget;
class ZoomBand;

class ZoomGestures {
public:
    struct Actions {
        // Whether a viewport point takes the gestures; everywhere unless given.
        std::function<bool(const QPointF&)> applies;
        // The rectangle dragged out left to right, in viewport coordinates.
        std::function<void(const QRect&)> zoomInto;
        // A right click.
        std::function<void()> stepBack;
        // A drag right to left, a double click, Escape.
        std::function<void()> showAll;
    };

    // The band is drawn on viewport.
    ZoomGestures(QWidget* viewport, Actions actions);

    // Each takes the event when it is a gesture (accepted, true); false leaves it to the
    // chart. Move draws the band while a drag is on.
    bool Press(QMouseEvent* event);
    bool Move(QMouseEvent* event);
    bool Release(QMouseEvent* event);
    bool DoubleClick(QMouseEvent* event);
    bool Key(QKeyEvent* event);

private:
    bool Applies(const QPointF& pos) const { return !actions_.applies || actions_.applies(pos); }

    ZoomBand* band_;
    Actions actions_;
};
