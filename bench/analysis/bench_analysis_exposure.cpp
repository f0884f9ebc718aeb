// Exposure figures of a long table as whole processes, against reading the table alone:
// a million rows, five substances over about six years. `stats --json` and
// `episodes --json` should take at most twice the read, `report` at most six times, and
// none more than 150 MB at its peak. The read is a process of its own that reads the
// table with the .tx1 reader and does nothing else (this program, run with --read-only):
// it starts, and takes fresh memory, as every command does.
#include "BenchTiming.h"
#include "tablefile/TableFile.h"
#include "tests/support/MeasurementTable.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct ProcessFigures {
    double ms = 0;     // median wall time
    double peakMb = 0;  // the largest resident size of any run
};

// Each run under a small Python wrapper that times the process and asks the kernel for
// its peak resident size (a fresh wrapper each run, so no other child is counted).
ProcessFigures RunMeasured(const QString& program, const QStringList& args, int runs)
{
    const QString script = QStringLiteral(
        "import resource, subprocess, sys, time\n"
        "t = time.monotonic()\n"
        "subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)\n"
        "print((time.monotonic() - t) * 1000, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024)\n");
    std::vector<double> ms;
    ProcessFigures figures;
    for (int run = 0; run < runs; ++run) {
        QProcess p;
        p.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script, program} + args);
        p.waitForFinished(600000);
        const QStringList out = QString::fromLatin1(p.readAllStandardOutput()).split(u' ');
        ms.push_back(out.value(0).toDouble());
        figures.peakMb = std::max(figures.peakMb, out.value(1).toDouble());
    }
    figures.ms = Median(ms);
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--read-only") {
        TableRows rows;
        QString error;
        return ReadTableFile(QString::fromLocal8Bit(argv[2]), rows, &error) ? 0 : 1;
    }
    QTemporaryDir dir;
    qputenv("GASARCHIVE_SETTINGS", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    MeasurementTableOptions options;
    options.rows = 1000000;
    options.days = 0;  // a million rows reach about six years
    options.substances = {QStringLiteral("толуол"), QStringLiteral("ацетон"), QStringLiteral("дихлорэтан"),
                          QStringLiteral("бензол"), QStringLiteral("сероводород")};
    const QString path = dir.filePath(QStringLiteral("years.tx1"));
    {
        const TableRows rows = MakeMeasurementTable(options);
        QString error;
        if (!WriteTableFile(path, rows, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("table: %zu rows from %s to %s\n", rows.size() - 1, qPrintable(rows[1][0]),
                    qPrintable(rows.back()[0]));
    }
    const ProcessFigures read =
        RunMeasured(QCoreApplication::applicationFilePath(), {QStringLiteral("--read-only"), path}, 3);
    const double readMs = read.ms;
    std::printf("reference, reading the table alone (a process that only reads it with the .tx1 reader): %.0f ms, "
                "peak %.0f MB\n",
                readMs, read.peakMb);
    const QString cli =
        qEnvironmentVariable("GA_BIN_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"))
        + QStringLiteral("/gasarchive-cli");

    struct Case {
        const char* what;
        QStringList args;
        double goal;  // times the read
    };
    const QString pdf = dir.filePath(QStringLiteral("years.pdf"));
    const Case cases[] = {
        {"stats --json", {QStringLiteral("stats"), path, QStringLiteral("--json")}, 2},
        {"episodes --json", {QStringLiteral("episodes"), path, QStringLiteral("--json")}, 2},
        {"report", {QStringLiteral("report"), path, QStringLiteral("--out"), pdf}, 6},
    };
    int status = 0;
    for (const Case& c : cases) {
        const ProcessFigures f = RunMeasured(cli, c.args, 3);
        const double ratio = f.ms / readMs;
        std::printf("analysis: %s of the table as a whole process: %.0f ms (median of 3), %.2f x the read, goal <= "
                    "%.0f x, ratio %.2f; peak %.0f MB, goal <= 150 MB, ratio %.2f\n",
                    c.what, f.ms, ratio, c.goal, ratio / c.goal, f.peakMb, f.peakMb / 150);
        if (f.ms <= 0)
            status = 1;
    }
    return status;
}
