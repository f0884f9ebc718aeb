// The port probe at start-up, whole: the system's serial ports asked once, COM0..COM255
// tried, COM-ports rebuilt in a settings.ini. Goal: at most 200 ms on a machine whose
// kernel made 32 ttyS device nodes with no hardware behind most of them.
//
// Figures: the probe on this machine as it is, and the probe over 32 phantom ttyS
// nodes made here with mknod (major 4, the ttyS minors) standing in for /dev/ttyS0-31.
#include "settings/PortProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

namespace {

constexpr double kGoalMs = 200.0;
constexpr int kRuns = 15;

double MedianMs(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Report(const char* what, double ms)
{
    std::printf("%s: %.2f ms (goal <= %.0f ms, ratio %.3f)\n", what, ms, kGoalMs, ms / kGoalMs);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString iniPath = dir.filePath(QStringLiteral("settings.ini"));

    Report("port probe, whole, this machine", MedianMs([&] {
               SettingsStore store(iniPath);
               RebuildPortList(store, SystemProbeSource());
           }));

    // 32 phantom ttyS nodes: they exist, the system does not list them as serial ports.
    QList<PortCandidate> phantoms;
    for (int i = 0; i < 32; ++i) {
        const QString node = dir.filePath(QStringLiteral("ttyS%1").arg(i));
        if (mknod(node.toLocal8Bit().constData(), S_IFCHR | 0600, makedev(4, 64 + i)) != 0) {
            std::printf("port probe, 32 phantom ttyS: skipped (mknod not permitted)\n");
            return 0;
        }
        phantoms.append({QStringLiteral("COM%1").arg(i + 1), node});
    }
    Report("port probe, whole, 32 phantom ttyS + this machine's ports", MedianMs([&] {
               ProbeSource source = SystemProbeSource();
               source.candidates = phantoms + source.candidates.mid(32);
               SettingsStore store(iniPath);
               RebuildPortList(store, source);
           }));
    return 0;
}
