#pragma once
// Timing helpers of the analysis benchmarks: wall and processor time of the calling
// thread (the machine may be shared, and the wall clock then includes waiting for a
// core), medians of several runs.
#include <QElapsedTimer>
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
