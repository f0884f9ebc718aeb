// The command line's whole download, process start to exit, against the simulator
// paced at 115200, 460800 and 921600 baud, beside the wire time of 512 exchanges of 141
// bytes. What a download costs beyond the wire (start, open, purge, decode, write the
// table) shows most at the highest rate: the goal is at most 50 ms on top of the wire,
// so 921600 baud stays within 1.07 × the wire time. The best of three runs counts, as
// others share this machine. The figure is for the download alone (--no-history); the
// same download adding its records to a fresh SQLite history is printed beside it. The
// runs keep their settings and history in a temporary folder, never the user's.
// Side by side, the same exchanges by a bare loop (BareExchanges.h).
#include "BareExchanges.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
QString BinDir()
{
    const QString bin = qEnvironmentVariable("GA_BIN_DIR");
    return bin.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : bin;
}

struct Sim {
    QProcess process;
    QString link;
    bool Start(const QTemporaryDir& dir, int baud)
    {
        link = dir.filePath(QStringLiteral("tty-sim-%1").arg(baud));
        process.start(BinDir() + QStringLiteral("/gasarchive-sim"),
                      {"--demo", "--link", link, "--baud", QString::number(baud)});
        return process.waitForStarted(5000) && process.waitForReadyRead(5000) && process.canReadLine();
    }
    ~Sim()
    {
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
    }
};

// One whole download by the command line; its duration in seconds, negative on failure.
double TimeCliDownload(const QTemporaryDir& dir, const QString& port, int baud, const QString& out, bool history)
{
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GASARCHIVE_SETTINGS"), dir.filePath(QStringLiteral("settings.ini")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    cli.setProcessEnvironment(env);
    QStringList args{"download", "--port", port, "--baud", QString::number(baud), "--retries", "0", "--out", out};
    if (history)
        args << "--db" << dir.filePath(QStringLiteral("history-%1.sqlite").arg(baud));
    else
        args << "--no-history";
    cli.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    cli.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    cli.start(BinDir() + QStringLiteral("/gasarchive-cli"), args);
    if (!cli.waitForFinished(120000) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("table.tx1"));
    int status = 0;
    for (const int baud : {115200, 460800, 921600}) {
        Sim sim;
        if (!sim.Start(dir, baud))
            return 1;
        const double wire = 512.0 * 141 * 10 / baud;
        double best = 1e9, bare = 1e9, withHistory = 1e9;
        for (int run = 0; run < 3; ++run) {
            QFile::remove(dir.filePath(QStringLiteral("history-%1.sqlite").arg(baud)));
            const double seconds = TimeCliDownload(dir, sim.link, baud, out, false);
            const double line = TimeBareExchanges(sim.link);
            const double stored = TimeCliDownload(dir, sim.link, baud, out, true);
            if (seconds < 0 || line < 0 || stored < 0 || QFile(out).size() < 100000) {
                std::fprintf(stderr, "the download at %d baud failed\n", baud);
                return 1;
            }
            best = std::min(best, seconds);
            bare = std::min(bare, line);
            withHistory = std::min(withHistory, stored);
        }
        const double extraMs = (best - wire) * 1000;
        const double goalRatio = baud == 921600 ? 1.07 : (wire + 0.050) / wire;
        const bool ok = extraMs <= 50;
        std::printf("command-line download at %d baud, whole process: %.3f s; wire %.3f s; %.0f ms on top "
                    "(goal <= 50 ms, ratio %.2f); ratio to wire %.3f (goal <= %.3f) %s; a bare exchange loop "
                    "on the same line %.3f s (%.0f ms on top), the program %.0f ms beyond it; adding to a fresh "
                    "SQLite history as well %.3f s (%.0f ms on top)\n",
                    baud, best, wire, extraMs, extraMs / 50, best / wire, goalRatio, ok ? "ok" : "MISSED", bare,
                    (bare - wire) * 1000, (best - bare) * 1000, withHistory, (withHistory - wire) * 1000);
        status |= !ok;
    }
    return status;
}
