#include "chart/view/ChartAxisMath.h"

#include <algorithm>
#include <cmath>

namespace chartview {

void DataBounds::Add(const QPointF& p)
{
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
        return;
    if (!any) {
        minX = maxX = p.x();
        minY = maxY = p.y();
        any = true;
        return;
    }
    minX = std::min(minX, p.x());
    maxX = std::max(maxX, p.x());
    minY = std::min(minY, p.y());
    maxY = std::max(maxY, p.y());
}

QRectF FullRange(const DataBounds& b)
{
    if (!b.any)
        return QRectF(0, 0, 1, 1);
    const double left = b.minX - 0.5;
    const double right = b.maxX + 0.5;
    // Concentrations are read against zero; a negative value still has to show.
    const double bottom = std::min(0.0, b.minY);
    double top = b.maxY + 0.05 * (b.maxY - bottom);
    // Near the end of the double range the margin would overflow to infinity.
    if (!std::isfinite(top))
        top = b.maxY;
    if (top <= bottom)
        top = bottom + 1;
    return QRectF(QPointF(left, bottom), QPointF(right, top));
}

QRectF FullRange(const QList<QPointF>& points)
{
    DataBounds b;
    for (const QPointF& p : points)
        b.Add(p);
    return FullRange(b);
}

namespace {

// Spreads up to maxCount picks evenly over `count` candidates, each in the middle
// of its share; indexAt(pos) gives the point index of candidate pos in X order.
template <class IndexAt>
std::vector<int> Spread(const QList<QPointF>& points, int count, int maxCount, IndexAt indexAt)
{
    std::vector<int> picks;
    if (count <= 0)
        return picks;
    const int n = std::min(maxCount, count);
    double lastX = 0;
    for (int k = 0; k < n; ++k) {
        const int pos = std::clamp(int(std::floor((k + 0.5) * count / n)), 0, count - 1);
        const int idx = indexAt(pos);
        const double x = points[idx].x();
        if (!picks.empty() && !(x > lastX))
            continue;
        picks.push_back(idx);
        lastX = x;
    }
    return picks;
}

}  // namespace

std::vector<int> PickLabelPoints(const QList<QPointF>& points, bool sortedByX, double lo, double hi, int maxCount)
{
    if (maxCount <= 0 || points.isEmpty() || !(lo <= hi))
        return {};

    if (sortedByX) {
        const auto first =
            std::lower_bound(points.cbegin(), points.cend(), lo, [](const QPointF& p, double v) { return p.x() < v; });
        const auto last =
            std::upper_bound(first, points.cend(), hi, [](double v, const QPointF& p) { return v < p.x(); });
        const int a = int(first - points.cbegin());
        return Spread(points, int(last - first), maxCount, [a](int pos) { return a + pos; });
    }

    std::vector<int> inRange;
    for (int i = 0; i < points.size(); ++i) {
        const double x = points[i].x();
        if (x >= lo && x <= hi)
            inRange.push_back(i);
    }
    // Labels on an axis must run left to right, whatever order the points came in.
    std::stable_sort(inRange.begin(), inRange.end(), [&](int l, int r) { return points[l].x() < points[r].x(); });
    return Spread(points, int(inRange.size()), maxCount, [&inRange](int pos) { return inRange[size_t(pos)]; });
}

double NiceStep(double span, int parts)
{
    if (!std::isfinite(span) || span <= 0 || parts <= 0)
        return 1;
    const double raw = span / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // The slack keeps 0.2 / 0.1 = 2.0000000000000004 a 2.
    const double unit = raw / power * (1 - 1e-9);
    const double factor = unit <= 1 ? 1 : unit <= 2 ? 2 : unit <= 5 ? 5 : 10;
    return factor * power;
}

int StepDecimals(double step)
{
    if (!std::isfinite(step) || step <= 0 || step >= 1)
        return 0;
    return std::min(9, int(std::ceil(-std::log10(step) - 1e-9)));
}

QString AxisLabelHtml(const QString& label)
{
    QString html = label.toHtmlEscaped();
    const int blank = int(html.indexOf(QLatin1Char(' ')));
    if (blank > 0)
        html.replace(blank, 1, QStringLiteral("<br>"));
    return html;
}

}  // namespace chartview
