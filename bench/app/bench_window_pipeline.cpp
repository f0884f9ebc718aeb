// From a full raw-line buffer (8,191 archive lines and "System info") to the last point
// on the window's chart: the decoding pass, the table, the chart pass and the chart's
// paint. Also: Open of a 1,000,000-row .tx1 in a window of its own, beside a plain copy
// of the file's bytes; sorting the window's table of 1,000,000 rows and the chart pass
// after it. Each figure checks that the chart really got its points.
#include "app/ResultsModel.h"
#include "app/TMainForm.h"
#include "chart/view/ChartView.h"
#include "common/ArchiveFacts.h"
#include "common/DecimalNumber.h"
#include "tablefile/TableFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace {
QStringList RandomArchiveLines(int count)
{
    QRandomGenerator random(42);
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        QByteArray record(8, '\0');
        for (char& b : record)
            b = char(random.bounded(256));
        record[7] = char(random.bounded(8) == 0 ? 0x01 : 0x00);
        lines.append(QString::fromLatin1(record.toHex().toUpper()));
    }
    lines.append(QStringLiteral("System info"));
    return lines;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Processor time of the whole process, all threads: the machine may be shared, and the
// wall clock then also counts the time other programs hold the processors.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Notes whether the chart has painted while holding a given number of points.
class ChartPaintWatch : public QObject {
public:
    explicit ChartPaintWatch(ChartView& chart) : chart_(chart) { chart.viewport()->installEventFilter(this); }
    void Expect(int points)
    {
        expected_ = points;
        painted_ = false;
    }
    bool Painted() const { return painted_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && chart_.PointCount() == expected_)
            painted_ = true;
        return false;
    }

private:
    ChartView& chart_;
    int expected_ = -1;
    bool painted_ = false;
};
}  // namespace

// The window with its Open dialog answered by the benchmark.
class BenchWindow : public TMainForm {
public:
    QString fileToOpen;

protected:
    QString RunFileDialog(QFileDialog&) override { return fileToOpen; }
    void ShowError(const QString& message) override { std::fprintf(stderr, "error: %s\n", qPrintable(message)); }
};

// This process's own peak resident memory (VmHWM): unlike getrusage's, it does not
// count what the parent that started the process held.
long PeakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// A 1,000,000-row .tx1 like a long series of downloads would give on this machine (its
// decimal separator), every row charting.
bool WriteMillionRowFile(const QString& path)
{
    const QChar point = SystemDecimalPoint();
    TableRows rows;
    rows.reserve(1000001);
    rows.push_back(HeaderRow());
    QRandomGenerator random(11);
    const QString names[] = {QStringLiteral("ацетон"), QStringLiteral("толуол"), QStringLiteral("пары ДТ")};
    for (int i = 0; i < 1000000; ++i) {
        const int tenths = random.bounded(65536);
        QString concentration =
            QString::number(tenths / 10) + (tenths % 10 ? QString(point) + QString::number(tenths % 10) : QString());
        if (random.bounded(20) == 0)
            concentration += QStringLiteral(" (Порог 1)");
        rows.push_back(
            {QString::asprintf("%02d.%02d.%d %02d:%02d:%02d", 1 + random.bounded(28), 1 + random.bounded(12),
                               2013 + random.bounded(16), random.bounded(24), random.bounded(60), random.bounded(60)),
             concentration, names[random.bounded(3)]});
    }
    QString error;
    if (!WriteTableFile(path, rows, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return true;
}

// Open of the file in a fresh window, in a process of its own so that its peak memory
// is the window's: the time until the table shows, until the chart pass has ended.
int OpenInWindow(int argc, char* argv[], const QString& path)
{
    QApplication app(argc, argv);
    BenchWindow form;
    form.show();
    QCoreApplication::processEvents();
    const long beforeKb = PeakRssKb();
    form.fileToOpen = path;
    QElapsedTimer timer;
    timer.start();
    const double cpu0 = ProcessCpuMs();
    form.N6Click();
    form.Grid2->scrollToBottom();
    QCoreApplication::processEvents();
    const double shownMs = timer.nsecsElapsed() / 1e6;
    const double shownCpuMs = ProcessCpuMs() - cpu0;
    while (form.WorkersRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    const double chartMs = timer.nsecsElapsed() / 1e6;
    const long peakKb = PeakRssKb();
    const int rows = form.Table()->RowCount() - 1, points = form.Chart->PointCount();
    // The reference, after the peak is taken: the same bytes read into memory and
    // written out again.
    timer.restart();
    {
        QTemporaryDir dir;
        QFile in(path), out(dir.filePath(QStringLiteral("copy")));
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != in.size())
            return 1;
    }
    const double copyMs = timer.nsecsElapsed() / 1e6;
    std::printf("Open of a 1,000,000-row .tx1 in the window, table shown: %.0f ms (processor %.0f ms), goal <= 2 x a "
                "plain copy "
                "of its bytes (%.0f ms), ratio %.2f; chart pass ended after %.0f ms; rows %d, points %d\n",
                shownMs, shownCpuMs, copyMs, shownMs / (2 * copyMs), chartMs, rows, points);
    std::printf("Open of a 1,000,000-row .tx1, peak memory of the window process: %.0f MB (%.0f MB before Open), "
                "goal <= 200 MB, ratio %.2f\n",
                peakKb / 1024.0, beforeKb / 1024.0, peakKb / 1024.0 / 200.0);
    if (rows != 1000000 || points != 1000000) {
        std::fprintf(stderr, "Open: expected 1,000,000 rows and points\n");
        return 1;
    }
    return 0;
}

int main(int argc, char* argv[])
{
    qputenv("GASARCHIVE_SETTINGS", "/nonexistent/settings.ini");
    // The history every decoded table is added to goes to a folder of the run's own,
    // never the user's.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    if (argc > 2 && std::string_view(argv[1]) == "--open") {
        const QString path = QString::fromLocal8Bit(argv[2]);
        argc = 1;
        return OpenInWindow(argc, argv, path);
    }
    QApplication app(argc, argv);
    TMainForm form;
    form.show();
    const QStringList lines = RandomArchiveLines(8191);

    ChartPaintWatch watch(*form.Chart);
    std::vector<double> runs, cpuRuns;
    for (int run = 0; run < 7; ++run) {
        form.Table()->SetRowCount(2);
        for (int c = 0; c < 3; ++c)
            form.Table()->SetCell(c, 1, QString());
        form.Chart->Clear();
        form.Memo1 = lines;
        form.Button1->setText(QStringLiteral("Стоп"));
        form.Running = true;
        QCoreApplication::processEvents();
        watch.Expect(8191);
        QElapsedTimer timer;
        timer.start();
        const double cpu0 = ProcessCpuMs();
        form.StartDecoding();
        // Done when the pass has ended (the caption is back) and the chart has painted
        // its last point, painting it now if the window has not yet.
        while (form.Button1->text() != QStringLiteral("Чтение")) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (timer.elapsed() > 60000) {
                std::fprintf(stderr, "pipeline: the passes did not end within a minute\n");
                return 1;
            }
        }
        if (!watch.Painted())
            form.Chart->viewport()->repaint();
        runs.push_back(timer.nsecsElapsed() / 1e6);
        cpuRuns.push_back(ProcessCpuMs() - cpu0);
        if (!watch.Painted() || form.Chart->PointCount() != 8191 || form.Table()->RowCount() != 8192) {
            std::fprintf(stderr, "pipeline: expected 8,191 rows and points on the painted chart\n");
            return 1;
        }
        while (form.WorkersRunning())
            QCoreApplication::processEvents();
    }
    const double ms = Median(runs);
    std::printf(
        "8,191 lines to the last chart point (window): %.1f ms (median of %zu; processor %.1f ms), goal <= 60 ms, "
        "ratio %.2f; rows %d, points %d\n",
        ms, runs.size(), Median(cpuRuns), ms / 60.0, form.Table()->RowCount() - 1, form.Chart->PointCount());

    if (argc > 1 && std::string_view(argv[1]) == "--pipeline-only")
        return 0;
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("million.tx1"));
        if (!WriteMillionRowFile(path))
            return 1;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open"), path});
        child.waitForFinished(-1);
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            return 1;
    }
    // Sort in the window: a million rows, then the chart pass.
    TableRows rows;
    rows.reserve(1000001);
    rows.push_back(HeaderRow());
    QRandomGenerator random(7);
    const QChar point = SystemDecimalPoint();
    for (int i = 0; i < 1000000; ++i) {
        const int day = 1 + random.bounded(28), month = 1 + random.bounded(12), year = 2013 + random.bounded(16);
        const int tenths = random.bounded(65536);
        rows.push_back({QString::asprintf("%02d.%02d.%d %02d:%02d:%02d", day, month, year, random.bounded(24),
                                          random.bounded(60), random.bounded(60)),
                        QString::number(tenths / 10) + QString(point) + QString::number(tenths % 10),
                        QStringLiteral("ацетон")});
    }
    form.Table()->SetRows(std::move(rows));
    QElapsedTimer timer;
    timer.start();
    form.Button3Click();
    const double sortMs = timer.nsecsElapsed() / 1e6;
    const double cpu0 = ProcessCpuMs();
    while (form.WorkersRunning())
        QCoreApplication::processEvents();
    const double chartMs = timer.nsecsElapsed() / 1e6 - sortMs;
    const double chartCpuMs = ProcessCpuMs() - cpu0;
    std::printf("Sort of 1,000,000 rows in the window: %.0f ms, goal <= 1500 ms, ratio %.2f\n", sortMs,
                sortMs / 1500.0);
    std::printf("Chart pass after the Sort of 1,000,000 rows: %.0f ms (processor %.0f ms), goal <= 500 ms, ratio %.2f; "
                "points %d\n",
                chartMs, chartCpuMs, chartMs / 500.0, form.Chart->PointCount());
    if (form.Chart->PointCount() != 1000000) {
        std::fprintf(stderr, "Sort: expected 1,000,000 points\n");
        return 1;
    }
    return 0;
}
