#pragma once
// A chart view zoomed by the gestures both charts share, the main window's and the
// analysis window's: drag a rectangle left to right to zoom into it, right to left to
// show everything; a right click steps back; a double click or Escape shows everything
// (Escape first ends a drag on its way). Each chart says where the gestures apply and
// what zooming in, stepping back and showing everything mean for it; the band and the
// rules are kept here, so the two charts cannot come to answer a hand apart.
#include <QChartView>
#include <QPointF>
#include <QRect>

class ZoomBand;

class ZoomableChartView : public QChartView {
    Q_OBJECT
public:
    explicit ZoomableChartView(QWidget* parent = nullptr);

    // Back to the full view of the data.
    virtual void ShowAll() = 0;

protected:
    // Whether a viewport point takes the gestures; everywhere unless a chart says less.
    virtual bool TakesGesturesAt(const QPointF& viewportPos) const;
    // The rectangle dragged out left to right, in viewport coordinates.
    virtual void ZoomInto(const QRect& dragged) = 0;
    // A right click.
    virtual void StepBack() = 0;

    // Draws the band while a drag is on; false when none is.
    bool FollowDrag(QMouseEvent* event);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ZoomBand* band_;
};
