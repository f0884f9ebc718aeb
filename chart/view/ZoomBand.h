#pragma once
// The rectangle drawn while the operator drags out a zoom: a black frame 2 px
// wide, see-through inside. The stock QRubberBand follows the desktop style and
// cannot be given a fixed pen, hence this small widget.
#include <QWidget>

class ZoomBand : public QWidget {
    Q_OBJECT
public:
    explicit ZoomBand(QWidget* parent);
    static constexpr int kPenWidth = 2;
    // A drag shorter than this either way is a click, not a zoom.
    static constexpr int kMinDragPixels = 4;

    // The drag that draws the band, in the parent's coordinates.
    void Begin(const QPoint& origin);
    void MoveTo(const QPoint& pos);  // follows the mouse while a drag is on
    void Cancel();
    bool Dragging() const { return dragging_; }
    // What the drag's end makes of it: nothing (no drag on, or too short), a drag right
    // to left (undo the zoom, as operators of such charts expect), or a rectangle to
    // zoom into (*dragged). The band is hidden.
    enum class Outcome { None, Backwards, Zoom };
    Outcome Finish(const QPoint& end, QRect* dragged);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint origin_;
    bool dragging_ = false;
};
