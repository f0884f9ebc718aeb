#include "analysis/Exposure.h"

#include <algorithm>

namespace analysis {

std::vector<Seconds> HoldTimes(const std::vector<Sample>& samples)
{
    std::vector<Seconds> holds(samples.size(), 0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i].failure)
            continue;
        const Seconds untilNext = i + 1 < samples.size() ? samples[i + 1].time - samples[i].time : kMaxHold;
        holds[i] = std::min(untilNext, kMaxHold);
    }
    return holds;
}

std::optional<double> HighestWindowAverage(const std::vector<Sample>& samples, const std::vector<Seconds>& holds,
                                           Seconds window)
{
    const std::size_t n = samples.size();
    // before[k]: value × time held by samples 0 … k-1. Held spans never overlap and
    // stand in time order, so the sum over a window is a difference of two of these
    // plus the part of the span the window's end cuts. Long double keeps a week of
    // large values exact to far below what is printed.
    std::vector<long double> before(n + 1, 0.0L);
    for (std::size_t k = 0; k < n; ++k)
        before[k + 1] = before[k] + (long double)samples[k].value * (long double)holds[k];

    std::optional<double> best;
    std::size_t last = 0;  // the last sample that begins no later than the window's end
    for (std::size_t i = 0; i < n; ++i) {
        if (samples[i].failure)
            continue;
        const Seconds end = samples[i].time + window;
        last = std::max(last, i);
        while (last + 1 < n && samples[last + 1].time <= end)
            ++last;
        const Seconds cut = std::min(end - samples[last].time, holds[last]);
        const long double sum = before[last] - before[i] + (long double)samples[last].value * (long double)cut;
        const double average = double(sum / (long double)window);
        if (!best || average > *best)
            best = average;
    }
    return best;
}

std::optional<double> HeldValueAt(const std::vector<Sample>& samples, double t)
{
    // The last row that begins no later than t; rows of the same time before it hold
    // for no time at all.
    const auto after = std::upper_bound(samples.begin(), samples.end(), t,
                                        [](double time, const Sample& s) { return time < double(s.time); });
    if (after == samples.begin())
        return std::nullopt;
    const Sample& s = *(after - 1);
    if (s.failure)
        return std::nullopt;
    const Seconds untilNext = after != samples.end() ? after->time - s.time : kMaxHold;
    if (t >= double(s.time + std::min(untilNext, kMaxHold)))
        return std::nullopt;
    return s.value;
}

Figures ComputeFigures(const std::vector<Sample>& samples)
{
    Figures f;
    const std::vector<Seconds> holds = HoldTimes(samples);
    long double sum = 0;
    Seconds held = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        if (s.failure) {
            ++f.failures;
            continue;
        }
        ++f.readings;
        if (s.mark == Mark::Threshold1)
            ++f.threshold1;
        else if (s.mark == Mark::Threshold2)
            ++f.threshold2;
        sum += s.value;
        held += holds[i];
        if (!f.min || s.value < *f.min)
            f.min = s.value;
        if (!f.max || s.value > *f.max)
            f.max = s.value;
        if (!f.first)
            f.first = s.time;
        f.last = s.time;
    }
    if (f.readings > 0)
        f.mean = double(sum / f.readings);
    f.hours = double(held) / double(kHour);
    f.stel15Max = HighestWindowAverage(samples, holds, kShortWindow);
    f.twa8Max = HighestWindowAverage(samples, holds, kShiftWindow);
    return f;
}

}  // namespace analysis
