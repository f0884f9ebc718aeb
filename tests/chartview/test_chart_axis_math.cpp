// The pure axis arithmetic: full-view ranges, the choice of X label points, tick
// steps and label escaping.
#include "chart/view/ChartAxisMath.h"

#include <QTest>

using namespace chartview;

namespace {

// Checks the axis functions with tables of inputs and expected results, including empty,
// non-finite and extremely large input. The functions take plain values and return plain values,
// so neither a chart nor an application object is needed. Label picking is run twice on sorted
// input, with and without the sorted flag, and both runs must agree. Ramp supplies the longer
// series: the point at index i stands at x0 + i, so with the default start an index is one less
// than its X, and Y repeats from 0 to 16.
QList<QPointF> Ramp(int n, double x0 = 1)
{
    QList<QPointF> points;
    for (int i = 0; i < n; ++i)
        points.append(QPointF(x0 + i, i % 17));
    return points;
}

}  // namespace

// Qt Test runs each slot once for every row added by the slot of the same name ending in _data.
class TestChartAxisMath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // X gets half a unit on both sides. Y starts at zero, or at the lowest value if that is
    // negative, and gets 5 % of its span on top.
    void fullRange_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QRectF>("expected");  // left, top = min Y, right, bottom = max Y

        QTest::newRow("empty") << QList<QPointF>{} << QRectF(0, 0, 1, 1);
        QTest::newRow("one point") << QList<QPointF>{{5, 10}} << QRectF(QPointF(4.5, 0), QPointF(5.5, 10.5));
        // With all values zero the span is zero and 5 % of it adds nothing, so the range falls
        // back to a height of 1.
        QTest::newRow("zero only") << QList<QPointF>{{1, 0}, {2, 0}} << QRectF(QPointF(0.5, 0), QPointF(2.5, 1));
        QTest::newRow("typical") << QList<QPointF>{{1, 12.5}, {2, 100}, {3, 6553.5}}
                                 << QRectF(QPointF(0.5, 0), QPointF(3.5, 6553.5 * 1.05));
        // The margin is taken from the whole span, not from the maximum: 5 % of 20 is 1, so the
        // top is 11 and not 10.5.
        QTest::newRow("negative") << QList<QPointF>{{1, -10}, {2, 10}} << QRectF(QPointF(0.5, -10), QPointF(2.5, 11));
        QTest::newRow("unsorted x") << QList<QPointF>{{9, 1}, {3, 2}, {5, 3}}
                                    << QRectF(QPointF(2.5, 0), QPointF(9.5, 3.15));
        // A point with one bad coordinate is ignored whole: the 5 beside the NaN does not raise
        // the maximum, which stays 4 and gives 4.2.
        QTest::newRow("non-finite ignored")
            << QList<QPointF>{{1, 2}, {2, qInf()}, {qQNaN(), 5}, {3, 4}} << QRectF(QPointF(0.5, 0), QPointF(3.5, 4.2));
        // Adding 5 % to 1.79e308 would overflow to infinity, so the maximum itself is the expected
        // end.
        QTest::newRow("largest double") << QList<QPointF>{{1, 0}, {2, 1.79e308}}
                                        << QRectF(QPointF(0.5, 0), QPointF(2.5, 1.79e308));
    }
    void fullRange()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(QRectF, expected);
        const QRectF r = FullRange(points);
        QCOMPARE(r.left(), expected.left());
        QCOMPARE(r.right(), expected.right());
        QCOMPARE(r.top(), expected.top());
        // The margin is computed in floating point, so the end is compared with a relative
        // tolerance. An infinite result still fails here.
        QVERIFY2(qAbs(r.bottom() - expected.bottom()) <= 1e-9 * qAbs(expected.bottom()),
                 qPrintable(QString::number(r.bottom())));
    }

    void pickLabelPoints_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<int>("maxCount");
        QTest::addColumn<QList<int>>("expected");

        // The points in range are split into equal shares and the middle of each is picked: 8191 /
        // 10 is 819.1, so the first index is 409.55 cut to 409 and the second 1228.65 cut to 1228.
        QTest::newRow("8191 rows, each label mid-share")
            << Ramp(8191) << true << 0.5 << 8191.5 << 10
            << QList<int>{409, 1228, 2047, 2866, 3685, 4505, 5324, 6143, 6962, 7781};
        QTest::newRow("as many points as labels")
            << Ramp(10) << true << 0.0 << 20.0 << 10 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("fewer points than labels") << Ramp(3) << true << 0.0 << 10.0 << 10 << QList<int>{0, 1, 2};
        // X from 11 to 20 is in range, which is indexes 10 to 19. Three shares of 3.33 have their
        // middles at 1.67, 5 and 8.33, giving 10 + 1, 10 + 5 and 10 + 8.
        QTest::newRow("zoomed sub-range") << Ramp(100) << true << 10.2 << 20.0 << 3 << QList<int>{11, 15, 18};
        QTest::newRow("range between points") << Ramp(10) << true << 3.2 << 3.8 << 10 << QList<int>{};
        QTest::newRow("one label") << Ramp(50) << true << 0.0 << 100.0 << 1 << QList<int>{25};
        QTest::newRow("no labels wanted") << Ramp(50) << true << 0.0 << 100.0 << 0 << QList<int>{};
        QTest::newRow("empty") << QList<QPointF>{} << true << 0.0 << 1.0 << 10 << QList<int>{};
        // The results are indexes into the list as given, ordered by X: 1, 3, 5, 9 stand at 1, 2,
        // 0, 3.
        QTest::newRow("unsorted: left to right")
            << QList<QPointF>{{5, 0}, {1, 0}, {3, 0}, {9, 0}} << false << 0.0 << 10.0 << 10 << QList<int>{1, 2, 0, 3};
        // Of the two points at X 2, the one earlier in the list is kept.
        QTest::newRow("unsorted: repeated X once")
            << QList<QPointF>{{2, 0}, {1, 0}, {2, 1}, {3, 0}} << false << 0.0 << 10.0 << 10 << QList<int>{1, 0, 3};
        QTest::newRow("sorted: repeated X once")
            << QList<QPointF>{{1, 0}, {1, 1}, {1, 2}, {4, 0}} << true << 0.0 << 10.0 << 10 << QList<int>{0, 3};
    }
    void pickLabelPoints()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(bool, sorted);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(int, maxCount);
        QFETCH(QList<int>, expected);
        const std::vector<int> picks = PickLabelPoints(points, sorted, lo, hi, maxCount);
        QCOMPARE(QList<int>(picks.begin(), picks.end()), expected);
        // Sorted input must give what a plain scan gives.
        if (sorted) {
            const std::vector<int> scanned = PickLabelPoints(points, false, lo, hi, maxCount);
            QCOMPARE(QList<int>(scanned.begin(), scanned.end()), expected);
        }
    }

    // The span is divided by the wanted number of steps and rounded up to a round number: 6881 / 5
    // is 1376.2, which becomes 2000, and 0.03 / 5 is 0.006, which becomes 0.01.
    void niceStep_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("expected");
        QTest::newRow("100") << 100.0 << 20.0;
        QTest::newRow("6881") << 6881.0 << 2000.0;
        QTest::newRow("1") << 1.0 << 0.2;
        QTest::newRow("0.03") << 0.03 << 0.01;
        // A span that cannot be divided into steps gives 1, so a caller does not receive a zero,
        // infinite or NaN step.
        QTest::newRow("zero") << 0.0 << 1.0;
        QTest::newRow("NaN") << qQNaN() << 1.0;
        QTest::newRow("inf") << qInf() << 1.0;
    }
    void niceStep()
    {
        QFETCH(double, span);
        QFETCH(double, expected);
        QCOMPARE(NiceStep(span, 5), expected);
    }

    // The count is the decimals needed to write the step without loss: 0.05 needs two, whole steps
    // need none.
    void stepDecimals_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("expected");
        QTest::newRow("2000") << 2000.0 << 0;
        QTest::newRow("1") << 1.0 << 0;
        QTest::newRow("0.5") << 0.5 << 1;
        QTest::newRow("0.1") << 0.1 << 1;
        QTest::newRow("0.05") << 0.05 << 2;
        QTest::newRow("0.01") << 0.01 << 2;
        QTest::newRow("zero") << 0.0 << 0;
    }
    void stepDecimals()
    {
        QFETCH(double, step);
        QFETCH(int, expected);
        QCOMPARE(StepDecimals(step), expected);
    }

    void axisLabelHtml_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date-time") << "01.02.2024 12:30:00"
                                   << "01.02.2024<br>12:30:00";
        // The first blank becomes the line break and later ones stay. The text's own markup is
        // escaped while the inserted break is not.
        QTest::newRow("markup escaped") << "<b>x</b> & y"
                                        << "&lt;b&gt;x&lt;/b&gt;<br>&amp; y";
        QTest::newRow("no blank") << "abc"
                                  << "abc";
        // A break here would leave an empty first line, so a blank at the start is not replaced.
        QTest::newRow("leading blank kept") << " abc"
                                            << " abc";
        QTest::newRow("empty") << ""
                               << "";
    }
    void axisLabelHtml()
    {
        QFETCH(QString, label);
        QFETCH(QString, expected);
        QCOMPARE(AxisLabelHtml(label), expected);
    }
};

QTEST_APPLESS_MAIN(TestChartAxisMath)
#include "test_chart_axis_math.moc"
