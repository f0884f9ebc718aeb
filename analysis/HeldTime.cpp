#include "analysis/HeldTime.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

// ∫ c from the first span's start to t, for t that never decrease.
class RunningIntegral {
public:
    explicit RunningIntegral(const HeldSpans& spans) : spans_(spans) {}

    long double At(Seconds t)
    {
        while (next_ < spans_.size()) {
            const HeldSpan span = spans_[next_];
            if (span.end > t)
                return span.start < t ? whole_ + (long double)span.value * (long double)(t - span.start) : whole_;
            whole_ += (long double)span.value * (long double)span.Length();
            ++next_;
        }
        return whole_;
    }

private:
    const HeldSpans& spans_;
    std::size_t next_ = 0;
    long double whole_ = 0;  // ∫ over the spans before next_
};

// The spans' ends in time order: start of span 0, its end, start of span 1, …, each
// shifted by `shift` and kept within [earliest, latest].
class Changes {
public:
    Changes(const HeldSpans& spans, Seconds shift, Seconds earliest, Seconds latest)
        : spans_(spans), shift_(shift), earliest_(earliest), latest_(latest)
    {
    }
    bool Done() const { return k_ >= 2 * spans_.size(); }
    // The raw change and the start it gives, clamped.
    Seconds Raw() const
    {
        const HeldSpan span = spans_[k_ / 2];
        return (k_ % 2 ? span.end : span.start) + shift_;
    }
    Seconds Start() const { return std::clamp(Raw(), earliest_, latest_); }
    void Next() { ++k_; }

private:
    const HeldSpans& spans_;
    Seconds shift_, earliest_, latest_;
    std::size_t k_ = 0;
};

}  // namespace

std::optional<WindowPeak> HighestWindow(const HeldSpans& spans, Seconds window, Seconds earliest, Seconds latest)
{
    if (earliest > latest)
        return std::nullopt;
    RunningIntegral atStart(spans), atEnd(spans);
    Changes starting(spans, 0, earliest, latest);       // windows that start at a change
    Changes ending(spans, -window, earliest, latest);   // windows that end at one
    std::optional<WindowPeak> best;
    bool bestAtChange = false;
    const auto consider = [&](Seconds s, bool startsAtChange) {
        const long double sum = atEnd.At(s + window) - atStart.At(s);
        const double average = double(sum / (long double)window);
        if (!best) {
            best = WindowPeak{average, s};
            bestAtChange = startsAtChange;
            return;
        }
        // Windows that are equal but for rounding count as equal.
        const double tolerance = 1e-12 * std::max(std::fabs(average), std::fabs(best->average));
        if (average > best->average + tolerance || (average >= best->average - tolerance && startsAtChange && !bestAtChange)) {
            best = WindowPeak{average, s};
            bestAtChange = startsAtChange;
        }
    };
    consider(earliest, false);
    while (!starting.Done() || !ending.Done()) {
        const bool takeStarting = ending.Done() || (!starting.Done() && starting.Start() <= ending.Start());
        Changes& from = takeStarting ? starting : ending;
        const Seconds s = from.Start();
        consider(s, takeStarting && s == from.Raw());
        from.Next();
    }
    consider(latest, false);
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

}  // namespace analysis
