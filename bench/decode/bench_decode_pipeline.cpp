// A download's decoding and chart passes without the window: 8,191 lines through obr,
// its rows through chart, into fake viewers that only store rows and points. The
// window's version (bench_window_pipeline) adds the table and the chart widget.
#include "BenchData.h"
#include "chart/chart.h"
#include "common/SyncChannel.h"
#include "decode/obr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>
#include <memory>

namespace {

// Measures the time from starting obr until ResetReadButton is called. Decoding stores rows in the
// viewer through PutRows; StartChart then launches chart, which reads them back through TakeRows
// and returns its points through AddPoints. Both workers go through a SyncChannel on the same
// context object, so main has to sit in the event loop meanwhile, and ResetReadButton is what lets
// it out. Each run gets a new viewer, loop and context, so nothing stored carries over.
class StoringViewer : public ObrViewer, public ChartViewer {
public:
    StoringViewer(QObject* context, QEventLoop& loop) : context_(context), loop_(loop) {}
    QStringList lines;
    TableRows rows;
    std::vector<ChartPoint> points;
    int steps = 0;
    bool reset = false;

    QStringList TakeLines() override { return lines; }
    void StepProgress(int count) override { steps += count; }
    void PutRows(const TableRows& more) override { rows.insert(rows.end(), more.begin(), more.end()); }
    void ShowDone() override {}
    void StartChart() override
    {
        chart_ = std::make_unique<chart>(*this, std::make_shared<SyncChannel>(context_));
        chart_->start();
    }
    std::vector<ChartRow> TakeRows() override
    {
        std::vector<ChartRow> taken;
        taken.reserve(rows.size());
        for (const TableRow& row : rows)
            taken.push_back({row[0], row[1]});
        return taken;
    }
    void AddPoints(const std::vector<ChartPoint>& more) override
    {
        points.insert(points.end(), more.begin(), more.end());
    }
    void ResetReadButton() override
    {
        reset = true;
        loop_.quit();
    }
    void Wait()
    {
        // The chart exists only once StartChart has been called, so a run that never got there has
        // nothing to wait for.
        if (chart_)
            chart_->wait();
    }

private:
    QObject* context_;
    QEventLoop& loop_;
    std::unique_ptr<chart> chart_;
};

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList lines = BenchArchiveLines(8191, 42);
    lines.append(QString::fromUtf16(kSystemInfoLine));

    std::vector<double> runs;
    std::size_t points = 0;
    for (int run = 0; run < 9; ++run) {
        QObject context;
        QEventLoop loop;
        StoringViewer viewer(&context, loop);
        viewer.lines = lines;
        std::atomic<bool> running{true};
        obr decoding(viewer, std::make_shared<SyncChannel>(&context), RunGate(running, StopToken()));
        QElapsedTimer timer;
        timer.start();
        decoding.start();
        loop.exec();
        runs.push_back(timer.nsecsElapsed() / 1e6);
        // The loop ends on a viewer call, not on the end of a thread, so both workers are joined
        // before the viewer, loop and context are destroyed. The time is already taken, so joining
        // costs the figure nothing.
        decoding.wait();
        viewer.Wait();
        points = viewer.points.size();
        // The line appended after the 8,191 archive lines is not expected to count as a step.
        if (!viewer.reset || viewer.steps != 8191)
            std::fprintf(stderr, "pipeline did not complete\n");
    }
    const double ms = Median(runs);
    std::printf("8,191 lines to the last chart point (headless): %.1f ms (median of %zu, %zu points), goal <= 150 ms "
                "with the window, ratio %.2f\n",
                ms, runs.size(), points, ms / 150.0);
    return 0;
}
