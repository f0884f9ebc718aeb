// Reducing a huge series for drawing: the drawn line keeps every column's extremes,
// its ends and its order, and small series pass unchanged.
#include "chart/view/ChartDecimate.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using chartview::DecimateForDrawing;
using chartview::kDrawnWhole;
using chartview::kPointsPerColumn;

namespace {
QList<QPointF> RandomSeries(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<QPointF> points;
    for (int i = 1; i <= count; ++i)
        points.append(QPointF(i, random.bounded(10000) / 10.0));
    return points;
}
}  // namespace

class TestChartDecimate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void smallSeriesUnchanged()
    {
        // No more than four points a pixel column: nothing to gain.
        const QList<QPointF> points = RandomSeries(kPointsPerColumn * 600, 1);
        QCOMPARE(DecimateForDrawing(points, 1, points.size(), 600), points);
        // A small series is drawn whole however narrow the plot.
        const QList<QPointF> few = RandomSeries(int(kDrawnWhole), 2);
        QCOMPARE(DecimateForDrawing(few, 1, few.size(), 1), few);
    }

    void reduction_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("xMin");
        QTest::addColumn<double>("xMax");
        QTest::addColumn<int>("columns");
        QTest::newRow("a million, whole view") << 1000000 << 0.5 << 1000000.5 << 665;
        QTest::newRow("a million, one pixel wide") << 1000000 << 0.5 << 1000000.5 << 1;
        QTest::newRow("zoomed into the middle") << 1000000 << 400000.0 << 500000.0 << 1000;
        QTest::newRow("a full archive") << 8191 << 0.5 << 8191.5 << 600;
        QTest::newRow("just above four a column")
            << kPointsPerColumn * 300 + 10 << 0.0 << double(kPointsPerColumn * 300 + 11) << 300;
    }
    void reduction()
    {
        QFETCH(int, count);
        QFETCH(double, xMin);
        QFETCH(double, xMax);
        QFETCH(int, columns);
        const QList<QPointF> points = RandomSeries(count, 7);
        const QList<QPointF> drawn = DecimateForDrawing(points, xMin, xMax, columns);
        QVERIFY(drawn.size() <= 4 * columns + 2);
        QVERIFY(std::is_sorted(drawn.begin(), drawn.end(),
                               [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); }));
        // Every drawn point is a real one.
        for (const QPointF& p : drawn)
            QCOMPARE(points.at(int(p.x()) - 1), p);
        // The points in view, one beyond each side: the drawn ends and extremes are theirs.
        const int first = std::max(1, int(std::ceil(xMin)) - 1), last = std::min(count, int(std::floor(xMax)) + 1);
        const auto begin = points.begin() + (first - 1), end = points.begin() + last;
        QCOMPARE(drawn.first(), *begin);
        QCOMPARE(drawn.last(), *(end - 1));
        const auto [low, high] =
            std::minmax_element(begin, end, [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
        const auto hasY = [&](double y) {
            return std::any_of(drawn.begin(), drawn.end(), [y](const QPointF& p) { return p.y() == y; });
        };
        QVERIFY(hasY(low->y()));
        QVERIFY(hasY(high->y()));
    }
};

QTEST_GUILESS_MAIN(TestChartDecimate)
#include "test_chart_decimate.moc"
