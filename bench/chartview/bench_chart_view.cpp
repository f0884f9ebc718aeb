// A full archive's 8,191 points into the chart widget and onto the screen (an
// offscreen grab), beside the same grab of the empty chart; then one printed page.
#include "chart/view/ChartPrint.h"
#include "chart/view/ChartView.h"

#include <QApplication>
#include <QChart>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Times a ChartView through repeated cycles of clearing, filling and grabbing, and prints medians
// beside two references: painting the empty chart and filling a bare Qt Charts series. The same
// generated points serve every measurement. Each cycle measures the empty chart first, then the
// plain line, then the smoothed one, so the view must be cleared between them. After the cycles
// the view is filled once more and printed to PDF three times. Missed goals show only in the
// ratios; the exit code is 1 just when the window does not show or printing fails.
constexpr int kPoints = 8191;
constexpr int kRuns = 7;

std::vector<ChartPoint> ArchivePoints()
{
    std::vector<ChartPoint> points;
    points.reserve(kPoints);
    for (int r = 1; r <= kPoints; ++r) {
        // Points lie five minutes apart. The last, 8191, is at minute 40955, which gives
        // 29.01.2024 10:35:00, so the fixed month in the label holds for the whole set.
        const int minutes = r * 5;
        // Values run from 0 to 499.9 in a sawtooth: point 1 gives 3.7, point 136 gives 5032 % 5000
        // / 10 = 3.2.
        points.push_back({double(r), (r * 37) % 5000 / 10.0,
                          QStringLiteral("%1.01.2024 %2:%3:00")
                              .arg(1 + minutes / 1440, 2, 10, QLatin1Char('0'))
                              .arg(minutes / 60 % 24, 2, 10, QLatin1Char('0'))
                              .arg(minutes % 60, 2, 10, QLatin1Char('0'))});
    }
    return points;
}

// Sorts its own copy, so the caller's order stays. The list must not be empty; seven runs give the
// fourth smallest, and an even count would give the upper of the two middle values.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Processor time of this thread: the machine is shared, and wall time then
// includes waiting for a core.
double CpuMs()
{
    timespec ts{};
    // Counts the calling thread only; work done on another thread would show in the wall time
    // alone.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Qt Charts' own floor: the same points into a bare line series with fixed axes,
// one replace, no labels of ours.
double BareSeriesReplaceMs(const std::vector<ChartPoint>& points)
{
    QList<QPointF> xy;
    xy.reserve(qsizetype(points.size()));
    for (const ChartPoint& p : points)
        xy.append(QPointF(p.x, p.y));
    QChartView bare;
    bare.resize(665, 433);
    auto* series = new QLineSeries;
    auto* x = new QValueAxis;
    auto* y = new QValueAxis;
    // The chart takes ownership of the series and axes, so nothing here deletes them. They must
    // belong to the chart before attachAxis can link them.
    bare.chart()->addSeries(series);
    bare.chart()->addAxis(x, Qt::AlignBottom);
    bare.chart()->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    // Fixed ranges that hold all the points, x to 8191 and y below 500, so replacing the data
    // needs no rescaling.
    x->setRange(0, kPoints + 1);
    y->setRange(0, 600);
    bare.show();
    (void)QTest::qWaitForWindowExposed(&bare);
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        // Emptied and drawn before the clock starts, so each replace begins from the same state.
        series->clear();
        (void)bare.grab();
        QElapsedTimer t;
        t.start();
        series->replace(xy);
        runs.push_back(Ms(t));
    }
    return Median(runs);
}

}  // namespace

int main(int argc, char** argv)
{
    // A platform or display that is already set is respected; the fallback must be in place before
    // QApplication is made.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    ChartView view;
    view.resize(665, 433);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        std::fprintf(stderr, "chart view: the window did not show\n");
        return 1;
    }
    const std::vector<ChartPoint> points = ArchivePoints();

    std::vector<double> add, addAndPaint, emptyPaint, smoothPaint, addCpu, addAndPaintCpu;
    for (int run = 0; run < kRuns; ++run) {
        view.Clear();
        view.SetSmoothed(false);
        QElapsedTimer t;
        t.start();
        (void)view.grab();
        emptyPaint.push_back(Ms(t));

        const double cpu0 = CpuMs();
        t.restart();
        view.AddPoints(points);
        add.push_back(Ms(t));
        addCpu.push_back(CpuMs() - cpu0);
        (void)view.grab();
        // The clock has run since before AddPoints, so this figure includes the one just stored in
        // add; the processor figure likewise counts from cpu0.
        addAndPaint.push_back(Ms(t));
        addAndPaintCpu.push_back(CpuMs() - cpu0);

        view.Clear();
        view.SetSmoothed(true);
        t.restart();
        view.AddPoints(points);
        (void)view.grab();
        smoothPaint.push_back(Ms(t));
    }
    // The last cycle left the view smoothed; the printed page is to show the plain line.
    view.SetSmoothed(false);
    view.Clear();
    view.AddPoints(points);

    const double goal = 100;
    const double total = Median(addAndPaint);
    std::printf(
        "chart: add %d points and paint once: %.1f ms (median of %d; processor %.1f ms), goal <= %.0f ms, ratio %.2f\n",
        kPoints, total, kRuns, Median(addAndPaintCpu), goal, total / goal);
    std::printf(
        "chart: of which adding the points (series and axes): %.2f ms (processor %.2f ms), goal <= 5 ms, ratio %.2f\n",
        Median(add), Median(addCpu), Median(add) / 5);
    std::printf("reference, painting the empty chart: %.1f ms; Qt Charts' bare QLineSeries::replace of the same "
                "points: %.2f ms\n",
                Median(emptyPaint), BareSeriesReplaceMs(points));
    std::printf("chart, smoothed (Check1, hidden in the window): add %d points and paint once: %.1f ms (for reference, "
                "no goal)\n",
                kPoints, Median(smoothPaint));

    QTemporaryDir dir;
    std::vector<double> print;
    for (int run = 0; run < 3; ++run) {
        // Each run gets its own printer and file, set up before the clock starts.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("chart%1.pdf").arg(run)));
        QString error;
        QElapsedTimer t;
        t.start();
        if (!PrintChart(view, printer, &error)) {
            std::fprintf(stderr, "chart print: %s\n", qPrintable(error));
            return 1;
        }
        print.push_back(Ms(t));
    }
    std::printf("chart: print one page of %d points to PDF: %.1f ms (for reference, no goal)\n", kPoints,
                Median(print));
    return 0;
}
