#pragma once
// Timing helpers of the analysis benchmarks: wall and processor time of the calling
// thread (the machine may be shared, and the wall clock then includes waiting for a
// core), medians of several runs.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <ctime>
#include <vector>

inline double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Timed {
    std::vector<double> wallMs, cpuMs;
    template <class F>
    void Run(F&& f)
    {
        QElapsedTimer t;
        const double cpu = ThreadCpuMs();
        t.start();
        f();
        wallMs.push_back(t.nsecsElapsed() / 1e6);
        cpuMs.push_back(ThreadCpuMs() - cpu);
    }
};

// Median wall time of `runs` runs of gasarchive-cli with args (GA_BIN_DIR, or the build's bin/).
inline double CliMedianMs(const QStringList& args, int runs)
{
    Timed cli;
    const QString program =
        qEnvironmentVariable("GA_BIN_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"))
        + QStringLiteral("/gasarchive-cli");
    for (int run = 0; run < runs; ++run)
        cli.Run([&] {
            QProcess p;
            p.start(program, args);
            p.waitForFinished(120000);
        });
    return Median(cli.wallMs);
}
