// The chart widget: points, look, axis labels, zoom and smoothing.
#include "chart/view/ChartView.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QSplineSeries>
#include <QTest>
#include <QValueAxis>

namespace {

// Drives the chart widget through its public methods, Qt's own zoom and simulated mouse and key
// input, then reads back points, ranges, labels and pixels. Rows builds the series and DateText
// gives each row its label, so a label can be traced to its row. After changes to data or zoom,
// most label checks go through CheckLabelsAtPoints, which compares the axis with the points the
// view holds. Tests that depend on pixel positions give the view a size and wait until it is
// exposed before they use the layout.
QString DateText(int row)
{
    // Distinct date-time texts, one a minute from 01.01.2024 00:00:00.
    const int minutes = row;
    // Row 8191 is 5 days, 16 hours and 31 minutes after the start, so it reads 06.01.2024
    // 16:31:00. The day part stays within January up to row 44639.
    return QStringLiteral("%1.01.2024 %2:%3:00")
        .arg(1 + minutes / 1440, 2, 10, QLatin1Char('0'))
        .arg(minutes / 60 % 24, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// X is the row number. Y is taken modulo 1000 as an integer and then divided by 10, so it lies
// between 0 and 99.9; row 1 gives 3.7, a value a test below relies on.
std::vector<ChartPoint> Rows(int from, int count)
{
    std::vector<ChartPoint> points;
    for (int r = from; r < from + count; ++r)
        points.push_back({double(r), (r * 37) % 1000 / 10.0, DateText(r)});
    return points;
}

// Every shown label must stand at a real point and carry that point's text.
void CheckLabelsAtPoints(const ChartView& view)
{
    const QStringList labels = view.AxisLabels();
    const QList<double> values = view.AxisLabelValues();
    // A failed check in this helper leaves the helper but not the calling test. The test is still
    // marked as failed.
    QCOMPARE(labels.size(), values.size());
    // QCategoryAxis refuses a label text it already has, so equal counts show that none was lost
    // on the way to the axis.
    QCOMPARE(view.AxisX()->categoriesLabels().size(), labels.size());
    for (int i = 0; i < labels.size(); ++i) {
        int found = -1;
        // Both X and text must match at the same point; a correct text at a neighbour's position
        // does not count.
        for (int p = 0; p < view.PointCount(); ++p)
            if (view.Point(p).x() == values[i] && view.PointLabel(p) == labels[i])
                found = p;
        QVERIFY2(found >= 0, qPrintable(labels[i]));
        QVERIFY(values[i] >= view.AxisX()->min() && values[i] <= view.AxisX()->max());
        // Strictly rising values rule out two labels at one place.
        if (i > 0)
            QVERIFY(values[i] > values[i - 1]);
    }
}

}  // namespace

// Every test builds its own ChartView, so no zoom, data or smoothing carries over from one to the
// next.
class TestChartView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void look()
    {
        ChartView view;
        // Series1 returns the base type shared by line and spline series, so the same checks work
        // with smoothing on or off.
        QXYSeries* series = view.Series1();
        QCOMPARE(series->type(), QAbstractSeries::SeriesTypeLine);
        QCOMPARE(series->pen().color(), QColor(Qt::red));
        QCOMPARE(series->pen().width(), 2);
        QCOMPARE(series->pen().capStyle(), Qt::SquareCap);
        QVERIFY(!series->pointsVisible());
        QVERIFY(!series->pointLabelsVisible());
        QVERIFY(!view.chart()->legend()->isVisible());
        QCOMPARE(view.TitleText(), QStringLiteral("График"));
        QVERIFY(view.chart()->title().isEmpty());  // kept, not drawn
        QCOMPARE(view.chart()->backgroundBrush().color(), QColor(Qt::white));
        QCOMPARE(view.frameShape(), QFrame::Box);
        QVERIFY(view.renderHints().testFlag(QPainter::Antialiasing));
        QVERIFY(!view.Smoothed());
        QCOMPARE(view.PointCount(), 0);
    }

    void pointsKeptInOrder()
    {
        ChartView view;
        // Several batches, X deliberately not sorted and with a gap.
        view.AddPoints({{3, 12.5, "a"}, {1, 0, "b"}});
        // An empty batch must be accepted and change nothing.
        view.AddPoints({});
        view.AddPoints({{7, 6553.5, "c"}});
        view.AddPoints({{2, 123.4, "d"}});
        const QList<QPointF> expected{{3, 12.5}, {1, 0}, {7, 6553.5}, {2, 123.4}};
        const QStringList labels{"a", "b", "c", "d"};
        QCOMPARE(view.PointCount(), 4);
        QCOMPARE(view.Series1()->points(), expected);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(view.Point(i), expected[i]);
            QCOMPARE(view.PointLabel(i), labels[i]);
        }
        // The ranges follow the data.
        const QRectF shown = view.VisibleRange();
        QVERIFY(shown.left() < 1 && shown.right() > 7);
        QCOMPARE(shown.top(), 0.0);
        QVERIFY(shown.bottom() > 6553.5);
        CheckLabelsAtPoints(view);
        // Points keep the order in which they were added, but labels run from left to right: X 1,
        // 2, 3, 7 belong to b, d, a, c. The extra parentheses stop the macro from splitting the
        // braced list at its commas.
        QCOMPARE(view.AxisLabels(), (QStringList{"b", "d", "a", "c"}));
    }

    void nonFinitePointsLeftOut()
    {
        ChartView view;
        view.AddPoints({{1, 1, "a"}, {2, qInf(), "b"}, {qQNaN(), 3, "c"}, {4, 4, "d"}});
        QCOMPARE(view.PointCount(), 2);
        // A dropped point must take its label with it. If only the point were left out, index 1
        // would give "b".
        QCOMPARE(view.PointLabel(1), QStringLiteral("d"));
        // One infinite Y let through would make the whole range infinite.
        QVERIFY(qIsFinite(view.VisibleRange().bottom()));
    }

    void clearEmptiesAndKeepsSmoothing()
    {
        ChartView view;
        view.SetSmoothed(true);
        view.AddPoints(Rows(1, 100));
        // Zoomed in before Clear so that the check for IsZoomed below tests a real reset.
        view.ZoomTo(QRectF(QPointF(10, 0), QPointF(20, 50)), false);
        view.Clear();
        QCOMPARE(view.PointCount(), 0);
        // The series and the axis are checked besides the view's own lists, since stale entries
        // there would still be drawn.
        QCOMPARE(view.Series1()->count(), 0);
        QVERIFY(view.AxisLabels().isEmpty());
        QVERIFY(view.AxisX()->categoriesLabels().isEmpty());
        QVERIFY(!view.IsZoomed());
        QVERIFY(view.Smoothed());
        // A fresh pass after Clear starts from row 1 again.
        view.AddPoints(Rows(1, 5));
        QCOMPARE(view.PointCount(), 5);
        // Compares the first point with row 1 of Rows, so nothing from the cleared series stays in
        // front of it.
        QCOMPARE(view.Point(0), QPointF(1, 3.7));
    }

    void fewLabelsForAFullArchive_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("designed size") << 665;
        QTest::newRow("wide window") << 1800;
        QTest::newRow("narrow") << 200;
    }
    void fewLabelsForAFullArchive()
    {
        QFETCH(int, width);
        ChartView view;
        view.resize(width, 433);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The chart pass may hand the rows over in parts.
        view.AddPoints(Rows(1, 4000));
        // The two batches join without a gap: 4000 + 4191 = 8191 rows.
        view.AddPoints(Rows(4001, 4191));
        QCOMPARE(view.PointCount(), 8191);
        // Lets pending layout events run before the labels are counted.
        QCoreApplication::processEvents();
        const int n = int(view.AxisLabels().size());
        // The same limits hold for all three widths, so the label count does not grow with the
        // number of points.
        QVERIFY2(n >= 2 && n <= 12, qPrintable(QString::number(n)));
        CheckLabelsAtPoints(view);
        // Spread over the whole archive, none on the plot's edges.
        const double share = 8191.0 / n;
        QVERIFY(view.AxisLabelValues().first() > 1 && view.AxisLabelValues().first() <= share);
        QVERIFY(view.AxisLabelValues().last() >= 8191 - share && view.AxisLabelValues().last() < 8191);
    }

    // The second case zooms through the chart itself, bypassing the view's ZoomTo. The labels must
    // follow there too.
    void labelsFollowZoom_data()
    {
        QTest::addColumn<bool>("throughQt");
        QTest::newRow("ZoomTo") << false;
        QTest::newRow("QChart::zoomIn") << true;
    }
    void labelsFollowZoom()
    {
        QFETCH(bool, throughQt);
        ChartView view;
        view.resize(665, 433);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.AddPoints(Rows(1, 8191));
        const QList<double> before = view.AxisLabelValues();

        if (throughQt) {
            // The middle tenth of the plot area, in the chart's own coordinates.
            const QRectF plot = view.chart()->plotArea();
            // A tenth of the plot's width covers about 819 rows and the ZoomTo case covers 800, so
            // both pass the limit of 1000 below.
            view.chart()->zoomIn(
                QRectF(plot.left() + plot.width() * 0.45, plot.top(), plot.width() * 0.1, plot.height()));
        } else {
            view.ZoomTo(QRectF(QPointF(4000, 0), QPointF(4800, 100)), false);
        }
        const double lo = view.AxisX()->min();
        const double hi = view.AxisX()->max();
        QVERIFY2(hi - lo < 1000, qPrintable(QStringLiteral("%1..%2").arg(lo).arg(hi)));
        QVERIFY(view.AxisLabelValues() != before);
        QVERIFY(view.AxisLabels().size() >= 2);
        CheckLabelsAtPoints(view);

        view.ShowAll();
        QCOMPARE(view.VisibleRange(), view.FullRange());
        // Going back must give the very same labels, so they depend on the range and not on the
        // zooms before it.
        QCOMPARE(view.AxisLabelValues(), before);
    }

    void mouseZoomAndBack()
    {
        ChartView view;
        view.resize(665, 433);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.AddPoints(Rows(1, 1000));
        const QRectF full = view.VisibleRange();
        // The plot area is in chart coordinates while mouse events take viewport pixels, so it is
        // mapped through the scene first.
        const QRect plot = view.mapFromScene(view.chart()->mapRectToScene(view.chart()->plotArea())).boundingRect();
        // The drag runs from a quarter to half of the width, roughly rows 250 to 500. That is what
        // the limits 0.3, 200 and 550 below leave room for.
        const QPoint from = plot.topLeft() + QPoint(plot.width() / 4, 10);
        const QPoint to = plot.topLeft() + QPoint(plot.width() / 2, plot.height() - 10);

        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.viewport(), to);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
        // The zoomed state is already set on release, while the visible range is still moving.
        QVERIFY(view.IsZoomed());
        // The zoom is animated; wait for its last step.
        QTRY_VERIFY(view.VisibleRange().width() < full.width() * 0.3);
        QTRY_VERIFY(view.VisibleRange().left() > 200 && view.VisibleRange().right() < 550);
        CheckLabelsAtPoints(view);

        // Going back is not awaited: the full range is compared right after the click.
        QTest::mouseClick(view.viewport(), Qt::RightButton, {}, plot.center());
        QVERIFY(!view.IsZoomed());
        QCOMPARE(view.VisibleRange(), full);

        // Dragging right to left shows everything too.
        view.ZoomTo(QRectF(QPointF(100, 0), QPointF(200, 50)), false);
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, to);
        QTest::mouseMove(view.viewport(), from);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, from);
        QCOMPARE(view.VisibleRange(), full);

        // Zooms in again, since Escape would otherwise have nothing to undo.
        view.ZoomTo(QRectF(QPointF(100, 0), QPointF(200, 50)), false);
        QTest::keyClick(&view, Qt::Key_Escape);
        QCOMPARE(view.VisibleRange(), full);
    }

    void smoothingKeepsPoints_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("type");
        QTest::newRow("on") << true << int(QAbstractSeries::SeriesTypeSpline);
        // Turns smoothing on and then off, so the way back to a plain line must keep as much as
        // the way there.
        QTest::newRow("off again") << false << int(QAbstractSeries::SeriesTypeLine);
    }
    void smoothingKeepsPoints()
    {
        QFETCH(bool, on);
        QFETCH(int, type);
        ChartView view;
        view.AddPoints(Rows(1, 50));
        // A partial view is set first, because a full range could be rebuilt from the data and
        // would not show that the zoom survived.
        view.ZoomTo(QRectF(QPointF(10, 0), QPointF(20, 50)), false);
        const QList<QPointF> points = view.Series1()->points();
        view.SetSmoothed(true);
        if (!on)
            view.SetSmoothed(false);
        // Fetched after the switch, because changing the smoothing replaces the series and an
        // earlier pointer would refer to the old one.
        QXYSeries* series = view.Series1();
        QCOMPARE(int(series->type()), type);
        QCOMPARE(series->points(), points);
        QCOMPARE(series->pen().color(), QColor(Qt::red));
        QCOMPARE(series->pen().width(), 2);
        QCOMPARE(series->pen().capStyle(), Qt::SquareCap);
        QVERIFY(!series->pointsVisible());
        // The old series must be gone, or the line would be drawn twice. The new one needs both
        // axes, or it would not follow the visible range.
        QCOMPARE(view.chart()->series().size(), 1);
        QCOMPARE(series->attachedAxes().size(), 2);
        QCOMPARE(view.VisibleRange(), QRectF(QPointF(10, 0), QPointF(20, 50)));
        // Points added afterwards land in the new series.
        view.AddPoints(Rows(51, 1));
        QCOMPARE(view.Series1()->count(), 51);
    }

    void repeatedAndOddLabels()
    {
        ChartView view;
        // An instrument clock set back gives repeated texts; a table file may hold markup.
        view.AddPoints({{1, 1, "01.01.2024 00:00:00"}, {2, 2, "01.01.2024 00:00:00"}, {3, 3, "<b>&x"}, {4, 4, ""}});
        CheckLabelsAtPoints(view);
        // The repeated text appears once and the empty one not at all. The markup comes back as it
        // was given, not in its escaped form.
        QCOMPARE(view.AxisLabels(), (QStringList{"01.01.2024 00:00:00", "<b>&x"}));
    }

    void extremeValuesDraw()
    {
        // A table file may hold any number; the chart must still draw and label.
        ChartView view;
        view.resize(665, 433);
        // The Y values are finite but their span, 3.58e308, is larger than a double can hold, so
        // subtracting them overflows. The last X also squeezes the first three points together.
        view.AddPoints({{1, 1.79e308, "a"}, {2, -1.79e308, "b"}, {3, 1e-300, "c"}, {1e15, 0, "d"}});
        QVERIFY(!view.grab().isNull());
        // These values are finite, so none may be dropped like an infinity or NaN.
        QCOMPARE(view.PointCount(), 4);
        CheckLabelsAtPoints(view);
    }

    void rendersAfterManyBatches()
    {
        ChartView view;
        view.resize(665, 433);
        // 32 batches of 256 give rows 1 to 8192 without a gap or overlap.
        for (int i = 0; i < 32; ++i)
            view.AddPoints(Rows(1 + i * 256, 256));
        const QImage image = view.grab().toImage();
        QVERIFY(!image.isNull());
        // The red line is on the picture.
        bool red = false;
        // Looks at every second pixel both ways and stops at the first hit. The pen is two pixels
        // wide, so the coarse steps can still find it.
        for (int y = 0; y < image.height() && !red; y += 2)
            for (int x = 0; x < image.width() && !red; x += 2)
                red = image.pixelColor(x, y) == QColor(Qt::red);
        QVERIFY(red);
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestChartView)
#include "test_chart_view.moc"
