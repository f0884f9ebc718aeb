#pragma once
// What the chart hands Qt Charts to draw when a table holds far more points than the
// plot has pixels: Qt Charts strokes every segment of a wide pen, which for a million
// points takes a minute. Per pixel column the first, lowest, highest and last points
// are kept, in their order, so the drawn line looks the same.
#include <QList>
#include <QPointF>

namespace chartview {

// Points of a series sorted by X, reduced for drawing the X range [xMin, xMax] in
// `columns` pixel columns. Points outside the range are dropped but for one on each
// side (the line runs on to the plot's edge). Few enough points come back unchanged.
QList<QPointF> DecimateForDrawing(const QList<QPointF>& points, double xMin, double xMax, int columns);

// Whether that many points in view are worth reducing: more than the four a pixel
// column keeps, and more than a small series (drawn as it is, however narrow the plot).
bool WorthDecimating(qsizetype pointsInView, int columns);

inline constexpr int kPointsPerColumn = 4;
inline constexpr qsizetype kDrawnWhole = 1024;

}  // namespace chartview
