// Download speed against the simulator on a pseudo-terminal:
//  - paced at 115200 baud, as a ratio to the wire time of 512 exchanges of 141 bytes,
//    every reply checked (goal: within 1.02 ×);
//  - unpaced, the whole road: download, decoding of every line, chart points.
#include "BareExchanges.h"
#include "chart/ChartPoints.h"
#include "common/RunGate.h"
#include "common/SyncChannel.h"
#include "decode/ArchiveRecord.h"
#include "decode/LineDecoder.h"
#include "link/QtSerialPort.h"
#include "link/potok.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
// Runs potok against a simulator process and judges the time by a ratio, once paced and once as
// fast as it goes. Sim starts the simulator and gives the port path, TimeDownload runs one
// download on it while this viewer collects the lines, and Report prints the verdict.
// StartDecoding serves only as the sign of success: a download that ends without it counts as
// failed. Both parts of main use the same link name, so the first Sim must be gone before the
// second starts, which their separate blocks ensure.
class QuietViewer : public PotokViewer {
public:
    QStringList lines;
    bool complete = false;
    void AddArchiveLines(const QStringList& l) override { lines += l; }
    void AddConsoleLine(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void NotePurgeFailure() override {}
    void ShowReceived(const QString&) override {}
    void ShowProcessing() override {}
    void ResetReadButton() override {}
    void StartDecoding() override { complete = true; }
};

struct Sim {
    QProcess process;
    QString link;
    bool Start(const QTemporaryDir& dir, const QStringList& extra)
    {
        QString bin = qEnvironmentVariable("GA_BIN_DIR");
        if (bin.isEmpty())
            bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
        link = dir.filePath(QStringLiteral("tty-sim"));
        process.start(bin + QStringLiteral("/gasarchive-sim"), QStringList{"--demo", "--link", link} + extra);
        // The first full line of output is taken as the sign that the simulator is ready for its
        // port to be opened.
        return process.waitForStarted(5000) && process.waitForReadyRead(5000) && process.canReadLine();
    }
    ~Sim()
    {
        process.terminate();
        // Asked to stop first, then killed after three seconds.
        if (!process.waitForFinished(3000))
            process.kill();
    }
};

// One download; returns its duration in seconds, or a negative number on failure.
double TimeDownload(const QString& port, int baud, QuietViewer& viewer)
{
    // The flag, the stop token and the context are declared before the thread, so they outlive it.
    std::atomic<bool> running{true};
    StopToken stop;
    QObject context;
    auto sync = std::make_shared<SyncChannel>(&context);
    QElapsedTimer clock;
    clock.start();
    potok thread(viewer, sync, RunGate(running, stop), std::make_shared<QtPortOpener>(port, baud));
    QEventLoop loop;
    // Connected before the start: a thread that finished earlier would emit its signal unheard and
    // the loop would never end.
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread.start();
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    return viewer.complete ? seconds : -1;
}

// The verdict comes from ratio and goalRatio alone; goal is only printed as the reference.
void Report(const char* what, double figure, const char* unit, double goal, double ratio, double goalRatio)
{
    std::printf("%s: %.3f %s; goal ratio <= %.2f (reference %.3f %s); ratio %.3f %s\n", what, figure, unit, goalRatio,
                goal, unit, ratio, ratio <= goalRatio ? "ok" : "MISSED");
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    int status = 0;

    {
        Sim sim;
        if (!sim.Start(dir, {"--baud", "115200"}))
            return 1;
        // The best of three, as others share this machine; beside a bare exchange loop.
        double seconds = 1e9, bare = 1e9;
        for (int run = 0; run < 3; ++run) {
            // A new viewer for each run, so complete starts false and an earlier success cannot
            // hide a failure.
            QuietViewer viewer;
            const double once = TimeDownload(sim.link, 115200, viewer);
            const double line = TimeBareExchanges(sim.link);
            if (once < 0 || line < 0)
                return 1;
            seconds = std::min(seconds, once);
            bare = std::min(bare, line);
        }
        // Ten bits a byte, counting the start and stop bits: 721,920 bits at 115200 baud take
        // 6.267 s, so the 1.02 limit leaves about 0.125 s for everything else.
        const double wire = 512.0 * 141 * 10 / 115200;
        Report("download at 115200 baud, paced simulator, vs wire time", seconds, "s", wire, seconds / wire, 1.02);
        std::printf("  (a bare exchange loop on the same line: %.3f s, ratio %.3f to the wire)\n", bare, bare / wire);
        // A missed goal sets the exit status to 1, and a later pass does not clear it.
        status |= seconds / wire > 1.02;
    }
    {
        Sim sim;
        // Without --baud the simulator does not pace its replies; the 115200 given to TimeDownload
        // only sets up the port.
        if (!sim.Start(dir, {}))
            return 1;
        QuietViewer viewer;
        QElapsedTimer clock;
        clock.start();
        if (TimeDownload(sim.link, 115200, viewer) < 0)
            return 1;
        const QChar point = SystemDecimalPoint();
        std::vector<ChartRow> chartRows;
        TableRow row;
        // The last line is left out of decoding, and lines that do not decode to a row are
        // skipped.
        for (qsizetype i = 0; i + 1 < viewer.lines.size(); ++i)
            if (DecodeArchiveLine(viewer.lines[i], point, row) == LineKind::Row)
                chartRows.push_back({row[0], row[1]});
        const ChartPointsResult points = BuildChartPoints(chartRows);
        const double seconds = clock.nsecsElapsed() / 1e9;
        std::printf("(%zu rows, %zu points)\n", chartRows.size(), points.points.size());
        Report("download + decode + chart points, unpaced", seconds, "s", 0.5, seconds / 0.5, 1.0);
        status |= seconds > 0.5;
    }
    return status;
}
