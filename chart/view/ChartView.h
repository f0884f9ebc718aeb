#pragma once
// The main window's chart `Chart`: concentration against row number, one red line
// `Series1`, the rows' date-time texts as X axis labels.
//
// Mouse: drag a rectangle left to right with the left button to zoom into it;
// drag right to left, right-click, double-click or press Escape to show all again.
#include "chart/ChartViewer.h"
#include "chart/view/ChartAxisMath.h"
#include "chart/view/ZoomableChartView.h"

#include <QList>
#include <QPointF>
#include <QStringList>

#include <vector>

class QCategoryAxis;
class QTimeLine;
class QValueAxis;
class QXYSeries;

class ChartView : public ZoomableChartView {
    Q_OBJECT
public:
    // The chart's title text; the chart keeps it but does not draw it.
    static QString Title();
    // Zooming moves the axes in this many steps.
    static constexpr int kZoomSteps = 12;
    // Upper bound on X axis labels: each is a category, and Qt Charts slows down
    // badly with many of them.
    static constexpr int kMaxAxisLabels = 10;

    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    // The line series. A QSplineSeries while smoothed, a QLineSeries otherwise:
    // smoothing swaps the object, so do not keep the pointer across SetSmoothed.
    QXYSeries* Series1() const { return series_; }
    QValueAxis* AxisY() const { return axisY_; }
    QCategoryAxis* AxisX() const { return axisX_; }
    QString TitleText() const { return Title(); }

    // Removes every point and shows the empty chart unzoomed; smoothing stays.
    void Clear();
    // Appends the points in the given order in one update of the series and axes.
    // Points with a non-finite X or Y cannot be drawn and are left out.
    void AddPoints(const std::vector<ChartPoint>& points);
    // The same from lists, taken over (left empty) when the chart has no points yet.
    void AddPoints(ChartPointLists& lists);
    // Smooth curve through the points when on, straight segments when off.
    void SetSmoothed(bool on);
    bool Smoothed() const { return smoothed_; }

    int PointCount() const { return int(points_.size()); }
    QPointF Point(int index) const { return points_.at(index); }
    QString PointLabel(int index) const { return labels_.at(index); }

    // X axis labels as shown, left to right, and the X value each stands at.
    // Line breaks inside a label are given back as blanks.
    QStringList AxisLabels() const;
    QList<double> AxisLabelValues() const;

    // The ranges on show: x from left() to right(), y from top() to bottom().
    QRectF VisibleRange() const;
    // The ranges that show every point.
    QRectF FullRange() const { return chartview::FullRange(bounds_); }
    // Shows the given value ranges (same layout as VisibleRange).
    void ZoomTo(const QRectF& range, bool animated = true);
    // Back to the full view of the data.
    void ShowAll() override;
    bool IsZoomed() const { return zoomed_; }

    // Chooses the X axis labels for the range on show. Runs by itself whenever the
    // X range or the plot area changes.
    void UpdateAxisLabels();

protected:
    void ZoomInto(const QRect& dragged) override;
    // The main chart keeps no steps to go back through: a right click shows everything.
    void StepBack() override { ShowAll(); }

private:
    void AttachSeries(QXYSeries* series);
    void Append(const QPointF& point, const QString& label);
    // Brings series, axes and labels up to the points added after the first `before`.
    void PointsAdded(qsizetype before);
    void SetRanges(const QRectF& range, bool relabel = true);
    // Hands the series what it draws: every point, or per pixel column a few of a
    // table far larger than the plot.
    void UpdateSeriesData();
    void StepZoom(int frame);
    int LabelBudget() const;
    QRectF PlotAreaInViewport() const;
    QPointF ViewportToValue(const QPointF& pos) const;

    QChart* chart_ = nullptr;
    QXYSeries* series_ = nullptr;
    QCategoryAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    QList<QPointF> points_;
    PointLabels labels_;
    chartview::DataBounds bounds_;
    bool sortedByX_ = true;
    bool smoothed_ = false;
    bool decimated_ = false;  // the series holds a reduction of points_
    bool zoomed_ = false;
    bool settingRanges_ = false;
    bool holdSeries_ = false;  // points are being added: the series is updated once, after
    int labelBudget_ = 0;
    QStringList shownLabels_;
    QList<double> shownValues_;

    QTimeLine* zoomTimeLine_ = nullptr;
    QRectF zoomFrom_;
    QRectF zoomTo_;
};
