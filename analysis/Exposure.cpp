#include "analysis/Exposure.h"

#include <algorithm>

namespace analysis {

std::optional<double> HighestWindowAverage(const std::vector<Sample>& samples, Seconds window)
{
    const std::size_t n = samples.size();
    // Held spans never overlap and stand in time order. The window [t_i, t_i + window)
    // holds samples i … last-1 whole and the part of sample `last` before its end; the
    // sum of the whole ones slides along with i and last. Long double keeps the
    // running sum exact far below what is printed.
    std::optional<double> best;
    std::size_t last = 0;
    long double whole = 0;  // value × time held of samples i … last-1
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && i - 1 < last)
            whole -= (long double)samples[i - 1].value * (long double)HoldOf(samples, i - 1);
        if (last <= i) {
            last = i;
            whole = 0;  // nothing whole in the window: no rounding carried along either
        }
        if (samples[i].failure)
            continue;
        const Seconds end = samples[i].time + window;
        while (last + 1 < n && samples[last + 1].time <= end) {
            whole += (long double)samples[last].value * (long double)HoldOf(samples, last);
            ++last;
        }
        const Seconds cut = std::min(end - samples[last].time, HoldOf(samples, last));
        const long double sum = whole + (long double)samples[last].value * (long double)cut;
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
        held += HoldOf(samples, i);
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
    f.stel15Max = HighestWindowAverage(samples, kShortWindow);
    f.twa8Max = HighestWindowAverage(samples, kShiftWindow);
    return f;
}

}  // namespace analysis
