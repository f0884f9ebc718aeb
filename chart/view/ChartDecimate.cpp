/*
 * Cuts the X-sorted series to the view by two binary searches, then, if WorthDecimating finds the
 * slice large enough, walks it once, grouping neighbours by pixel column and keeping up to four
 * points of each.
 */
#include "chart/view/ChartDecimate.h"

#include <algorithm>

namespace chartview {

bool WorthDecimating(qsizetype pointsInView, int columns)
{
    return pointsInView > kDrawnWhole && pointsInView > qsizetype(kPointsPerColumn) * std::max(columns, 1);
}

QList<QPointF> DecimateForDrawing(const QList<QPointF>& points, double xMin, double xMax, int columns)
{
    const auto byX = [](const QPointF& p, double x) { return p.x() < x; };
    auto first = std::lower_bound(points.begin(), points.end(), xMin, byX);
    auto last =
        std::upper_bound(points.begin(), points.end(), xMax, [](double x, const QPointF& p) { return x < p.x(); });
    if (first != points.begin())
        --first;
    if (last != points.end())
        ++last;
    const qsizetype inView = last - first;
    // An xMax not above xMin would make perColumn zero or negative, so the slice is returned
    // undecimated.
    if (!WorthDecimating(inView, columns) || columns < 1 || !(xMax > xMin))
        return inView == points.size() ? points : QList<QPointF>(first, last);

    QList<QPointF> out;
    out.reserve(qsizetype(columns) * kPointsPerColumn + 2);
    const double perColumn = (xMax - xMin) / columns;
    auto it = first;
    while (it != last) {
        const double column = std::floor((it->x() - xMin) / perColumn);
        auto end = it;
        auto low = it, high = it;
        // The neighbour left of xMin gets a negative column, so it is grouped apart from the
        // points in view.
        while (end != last && std::floor((end->x() - xMin) / perColumn) == column) {
            if (end->y() < low->y())
                low = end;
            if (end->y() > high->y())
                high = end;
            ++end;
        }
        const auto back = end - 1;
        // First, the extremes in the order they come, last: no point repeated.
        out.append(*it);
        // Iterators compare by position: Y values 3, 9, 1, 5 in one column all stay in order,
        // while a flat column keeps just its ends.
        const auto a = std::min(low, high), b = std::max(low, high);
        if (a != it && a != back)
            out.append(*a);
        if (b != it && b != back && b != a)
            out.append(*b);
        if (back != it)
            out.append(*back);
        it = end;
    }
    return out;
}

}  // namespace chartview
