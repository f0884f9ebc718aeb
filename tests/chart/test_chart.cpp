// The chart thread against a fake viewer on the main thread.
#include "chart/chart.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Records what the chart thread hands over, so that a test can compare it once the pass has ended.
// The thread asks for the table through TakeRows, delivers points in batches through AddPoints and
// calls ResetReadButton at the end of a complete pass. The hooks let a test act in the middle of a
// pass, and wrongThread remembers a call made off the application's thread.
class FakeChartViewer : public ChartViewer {
public:
    std::vector<ChartRow> rows;
    std::vector<ChartPoint> points;
    int addCalls = 0;
    int resetCount = 0;
    bool wrongThread = false;
    std::function<void()> onTakeRows;
    std::function<void()> onAddPoints;

    std::vector<ChartRow> TakeRows() override
    {
        Check();
        if (onTakeRows)
            onTakeRows();
        return rows;
    }
    void AddPoints(const std::vector<ChartPoint>& more) override
    {
        Check();
        points.insert(points.end(), more.begin(), more.end());
        ++addCalls;
        // Runs after the batch is stored and counted, so a hook that ends the pass still leaves
        // this batch in points.
        if (onAddPoints)
            onAddPoints();
    }
    void ResetReadButton() override
    {
        Check();
        ++resetCount;
    }

private:
    // Only sets a flag, because a QVERIFY here would return from this helper and not from the
    // test; the tests read the flag after Run.
    void Check()
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            wrongThread = true;
    }
};

// A viewer that shares its table instead of copying rows, and takes point lists.
class SharingChartViewer : public FakeChartViewer {
public:
    std::shared_ptr<TableRows> table;
    int listCalls = 0;

    std::shared_ptr<const TableRows> ShareRows() override { return table; }
    void AddPointLists(ChartPointLists& lists) override
    {
        ++listCalls;
        // xy and labels are parallel lists, joined by index into the same ChartPoint form that
        // AddPoints stores, so both routes can be compared point by point.
        for (qsizetype i = 0; i < lists.xy.size(); ++i)
            points.push_back({lists.xy[i].x(), lists.xy[i].y(), lists.labels[i]});
        ++addCalls;
    }
};

// One run of the chart thread. context must stay declared before sync, whose initializer takes its
// address.
template <typename Viewer = FakeChartViewer>
struct Pass {
    QObject context;
    std::shared_ptr<SyncChannel> sync = std::make_shared<SyncChannel>(&context);
    Viewer viewer;

    // Spins an event loop on the main thread while the pass runs, since the viewer calls are
    // carried out there. Returns false if the thread is still running one second after the loop
    // ends.
    bool Run()
    {
        chart thread(viewer, sync);
        QEventLoop loop;
        // Connected before start, so even a very short pass cannot finish unnoticed; the quit is
        // queued to this thread and waits for exec.
        QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // a guard against a hang
        thread.start();
        loop.exec();
        return thread.wait(1000);
    }
};

// Concentration texts in the system's notation.
QString Number(double value)
{
    QLocale locale = QLocale::system();
    // Without this, 6553.5 could be written with a separator between the thousands.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 6);
}

}  // namespace

class TestChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plotsWithGapsAndResets()
    {
        Pass<> pass;
        pass.viewer.rows = {{"01.01.2015 00:00:00", Number(12.5) + QStringLiteral(" (Порог 1)")},
                            {"01.01.2015 00:00:01", QStringLiteral("Отказ")},
                            {"01.01.2015 00:00:02", Number(6553.5)},
                            {"01.01.2015 00:00:03", Number(0)}};
        QVERIFY(pass.Run());
        QCOMPARE(pass.viewer.points.size(), std::size_t(3));
        QCOMPARE(pass.viewer.points[0].x, 1.0);
        QCOMPARE(pass.viewer.points[0].y, 12.5);
        QCOMPARE(pass.viewer.points[0].label, QStringLiteral("01.01.2015 00:00:00"));
        // x is the row's position counted from 1: the failure in row 2 gives no point but still
        // uses up x = 2, which leaves the gap.
        QCOMPARE(pass.viewer.points[1].x, 3.0);
        QCOMPARE(pass.viewer.points[1].y, 6553.5);
        QCOMPARE(pass.viewer.points[2].x, 4.0);
        QCOMPARE(pass.viewer.resetCount, 1);
        QVERIFY(!pass.viewer.wrongThread);
    }

    void blankTableResetsOnly()
    {
        Pass<> pass;
        pass.viewer.rows = {{"", ""}};
        QVERIFY(pass.Run());
        QCOMPARE(pass.viewer.points.size(), std::size_t(0));
        QCOMPARE(pass.viewer.resetCount, 1);
    }

    void nonNumberEndsWithoutReset()
    {
        Pass<> pass;
        pass.viewer.rows = {{"a", Number(1)}, {"b", Number(2)}, {"c", QStringLiteral("n/a")}, {"d", Number(4)}};
        QVERIFY(pass.Run());
        // Rows before the unreadable one are still delivered; row "d" after it is not.
        QCOMPARE(pass.viewer.points.size(), std::size_t(2));
        QCOMPARE(pass.viewer.points[1].label, QStringLiteral("b"));
        QCOMPARE(pass.viewer.resetCount, 0);
    }

    void manyRowsInOrderAcrossCalls()
    {
        Pass<> pass;
        // Two full batches and a remainder of 10 points, hence three AddPoints calls.
        const int n = int(chart::kPointsPerCall) * 2 + 10;
        pass.viewer.rows.reserve(n);
        for (int i = 0; i < n; ++i)
            pass.viewer.rows.push_back({QString::number(i), Number(i % 1000)});
        QVERIFY(pass.Run());
        QCOMPARE(pass.viewer.points.size(), std::size_t(n));
        QCOMPARE(pass.viewer.addCalls, 3);
        for (int i = 0; i < n; ++i) {
            if (pass.viewer.points[i].x != i + 1 || pass.viewer.points[i].y != i % 1000)
                QFAIL(qPrintable(QStringLiteral("point %1 out of place").arg(i)));
        }
        QCOMPARE(pass.viewer.resetCount, 1);
    }

    // A viewer that shares its table: the same points as from copied rows, the header
    // row left out, all of them in one call however many.
    void sharedTableGivesTheSamePoints()
    {
        Pass<> copied;
        Pass<SharingChartViewer> shared;
        shared.viewer.table = std::make_shared<TableRows>();
        shared.viewer.table->push_back(
            {QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")});
        const int n = int(chart::kPointsPerCall) * 2 + 10;
        for (int i = 0; i < n; ++i) {
            // The failure test comes first: i = 3 and i = 31 are failures though 31 % 5 is 1,
            // while i = 1 gives 1.5 with the threshold suffix.
            const QString c = i % 7 == 3 ? QStringLiteral("Отказ")
                : i % 5 == 1             ? Number(i % 1000 + 0.5) + QStringLiteral(" (Порог 2)")
                                         : Number(i % 1000);
            copied.viewer.rows.push_back({QString::number(i), c});
            shared.viewer.table->push_back({QString::number(i), c, QStringLiteral("ацетон")});
        }
        QVERIFY(copied.Run());
        QVERIFY(shared.Run());
        QCOMPARE(shared.viewer.listCalls, 1);
        QCOMPARE(shared.viewer.points.size(), copied.viewer.points.size());
        for (std::size_t i = 0; i < copied.viewer.points.size(); ++i) {
            const ChartPoint& a = copied.viewer.points[i];
            const ChartPoint& b = shared.viewer.points[i];
            // Exact comparison is fine here, as whole numbers and halves have exact double values.
            if (a.x != b.x || a.y != b.y || a.label != b.label)
                QFAIL(qPrintable(QStringLiteral("point %1 differs").arg(i)));
        }
        QCOMPARE(shared.viewer.resetCount, 1);
        QVERIFY(!shared.viewer.wrongThread);
    }

    void viewerGoneEndsAtOnce_data()
    {
        QTest::addColumn<bool>("duringTakeRows");
        QTest::newRow("while taking rows") << true;
        QTest::newRow("while adding points") << false;
    }
    void viewerGoneEndsAtOnce()
    {
        QFETCH(bool, duringTakeRows);
        Pass<> pass;
        // Five rows more than one batch, so a pass that ignored the close would make a second
        // AddPoints call.
        const int n = int(chart::kPointsPerCall) + 5;
        for (int i = 0; i < n; ++i)
            pass.viewer.rows.push_back({QString::number(i), Number(1)});
        // The viewer goes away right after the call (a close inside a call would let the
        // pass go on while the call still runs).
        auto closeAfterThisCall = [&] {
            // Queued, so Close runs from the event loop only after the current viewer call has
            // returned.
            QMetaObject::invokeMethod(
                &pass.context, [&] { pass.sync->Close(); }, Qt::QueuedConnection);
        };
        if (duringTakeRows)
            pass.viewer.onTakeRows = closeAfterThisCall;
        else
            pass.viewer.onAddPoints = closeAfterThisCall;
        QVERIFY(pass.Run());
        QCOMPARE(pass.viewer.addCalls, duringTakeRows ? 0 : 1);
        QCOMPARE(pass.viewer.resetCount, 0);
    }
};

QTEST_GUILESS_MAIN(TestChart)
#include "test_chart.moc"
