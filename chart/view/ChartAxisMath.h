#pragma once
// Pure arithmetic behind the chart's axes: the full view of the data and the few
// points whose date-time texts label the X axis. Kept free of Qt Charts so it can
// be checked without a chart and so the GUI does no per-point work beyond one scan.
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

namespace chartview {

// Running extent of the data, grown point by point as points arrive, so adding a
// batch costs only that batch. Non-finite coordinates are ignored.
struct DataBounds {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool any = false;
    void Add(const QPointF& p);
};

// Axis ranges that show every point: X from the first to the last point (half a
// row beyond each end, so the end points do not sit on the frame), Y from 0 (or
// the lowest value when it is negative) to the highest value plus 5 %. An empty
// list gives the unit square; a flat or single-valued list still gets a non-empty
// range.
QRectF FullRange(const DataBounds& bounds);
QRectF FullRange(const QList<QPointF>& points);

// Indices of at most maxCount points lying in [lo, hi] on X, returned with strictly
// increasing X. When there are more points than labels, each label stands in the
// middle of its share of the points, so none sits on the plot's edge where its
// text would be cut; otherwise every point is taken. `sortedByX`
// lets the search bisect instead of scanning; a list that is not sorted is scanned
// once. Points sharing an X with an earlier pick are skipped.
std::vector<int> PickLabelPoints(const QList<QPointF>& points, bool sortedByX, double lo, double hi, int maxCount);

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about `parts`
// intervals: Y axis ticks at round numbers whatever the zoom. 1 for a bad span.
double NiceStep(double span, int parts);

// Decimals needed to tell ticks `step` apart: 0 for 20, 1 for 0.5, 2 for 0.05.
int StepDecimals(double step);

// The axis text for a point label. Axis labels are rendered as rich text, so the
// row text is escaped (a table file may hold "<" or "&"); the first blank becomes
// a line break, putting the time under the date so that more labels fit.
QString AxisLabelHtml(const QString& label);

}  // namespace chartview
