#include "analysis/HeldTime.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

// ∫ c from the first span's start to t, for t that never decrease.
class RunningIntegral {
public:
    explicit RunningIntegral(const std::vector<HeldSpan>& spans) : spans_(spans)
    {
        if (spans_.size() > 0)
            current_ = spans_[0];
    }

    long double At(Seconds t)
    {
        while (next_ < spans_.size()) {
            if (current_.end > t)
                return current_.start < t ? whole_ + (long double)current_.value * (long double)(t - current_.start)
                                          : whole_;
            whole_ += (long double)current_.value * (long double)current_.Length();
            if (++next_ < spans_.size())
                current_ = spans_[next_];
        }
        return whole_;
    }

private:
    const std::vector<HeldSpan>& spans_;
    std::size_t next_ = 0;
    HeldSpan current_;
    long double whole_ = 0;  // ∫ over the spans before next_
};

// The spans' ends in time order, each shifted by `shift`: start of span 0, its end,
// start of span 1, …
class Changes {
public:
    Changes(const std::vector<HeldSpan>& spans, Seconds shift) : spans_(spans), shift_(shift) { Load(); }
    bool Done() const { return k_ >= 2 * spans_.size(); }
    Seconds Value() const { return value_; }
    void Next()
    {
        ++k_;
        Load();
    }

private:
    void Load()
    {
        if (Done())
            return;
        if (k_ % 2 == 0)
            span_ = spans_[k_ / 2];
        value_ = (k_ % 2 ? span_.end : span_.start) + shift_;
    }

    const std::vector<HeldSpan>& spans_;
    Seconds shift_;
    std::size_t k_ = 0;
    HeldSpan span_;
    Seconds value_ = 0;
};

// The best window of one range of starts as starts are tried.
struct BestWindow {
    long double sum = 0;
    Seconds start = 0;
    bool found = false, atChange = false;

    void Consider(long double candidate, Seconds s, bool startsAtChange)
    {
        if (!found) {
            *this = {candidate, s, true, startsAtChange};
            return;
        }
        // Windows that are equal but for rounding count as equal.
        const long double tolerance = 1e-12L * std::max(std::fabs(candidate), std::fabs(sum));
        if (candidate > sum + tolerance || (candidate >= sum - tolerance && startsAtChange && !atChange))
            *this = {candidate, s, true, startsAtChange};
    }
    std::optional<WindowPeak> Peak(Seconds window) const
    {
        if (!found)
            return std::nullopt;
        return WindowPeak{double(sum / (long double)window), start};
    }
};

}  // namespace

std::vector<HeldSpan> HeldSpansOf(const std::vector<Sample>& samples, TimeRange range)
{
    const auto clamp = [&range](Seconds t) { return std::clamp(t, range.from, range.to); };
    std::vector<HeldSpan> spans;
    spans.reserve(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        const HeldSpan span{clamp(s.time), clamp(s.time + HoldOf(samples, i)), s.failure ? 0.0 : s.value, s.failure};
        if (span.Length() > 0)
            spans.push_back(span);
    }
    return spans;
}

std::optional<WindowPeak> HighestWindow(const std::vector<HeldSpan>& spans, Seconds window, Seconds earliest, Seconds latest,
                                        const std::vector<StartRange>& ranges,
                                        std::vector<std::optional<WindowPeak>>* rangePeaks)
{
    // Every start worth trying, in time order: the ends of the ranges, the changes (a
    // window starting there) and the changes less a window (one ending there).
    RunningIntegral atStart(spans), atEnd(spans);
    Changes starting(spans, 0), ending(spans, -window);
    BestWindow best;
    std::vector<BestWindow> rangeBest(ranges.size());
    std::size_t range = 0;         // the first range that does not end before the start tried
    std::size_t rangeEnd = 0;      // the next range end to try: 2k its earliest, 2k+1 its latest
    const auto consider = [&](Seconds s, bool startsAtChange) {
        const long double sum = atEnd.At(s + window) - atStart.At(s);
        if (earliest <= s && s <= latest)
            best.Consider(sum, s, startsAtChange);
        while (range < ranges.size() && ranges[range].latest < s)
            ++range;
        if (range < ranges.size() && ranges[range].earliest <= s)
            rangeBest[range].Consider(sum, s, startsAtChange);
    };
    const auto nextRangeEnd = [&]() -> std::optional<Seconds> {
        if (rangeEnd >= 2 * ranges.size())
            return std::nullopt;
        const StartRange& r = ranges[rangeEnd / 2];
        return rangeEnd % 2 ? r.latest : r.earliest;
    };
    // The ends of the whole range are tried too (after one another: earliest ≤ latest).
    bool earliestPending = earliest <= latest, latestPending = earliest <= latest;
    for (;;) {
        // The smallest of the five sources; ties go to a start at a change first.
        Seconds s = 0;
        int source = -1;
        const auto offer = [&](bool has, Seconds value, int id) {
            if (has && (source < 0 || value < s)) {
                s = value;
                source = id;
            }
        };
        offer(!starting.Done(), starting.Done() ? 0 : starting.Value(), 0);
        offer(!ending.Done(), ending.Done() ? 0 : ending.Value(), 1);
        const std::optional<Seconds> r = nextRangeEnd();
        offer(r.has_value(), r.value_or(0), 2);
        offer(earliestPending, earliest, 3);
        offer(latestPending && !earliestPending, latest, 4);
        if (source < 0)
            break;
        consider(s, source == 0);
        switch (source) {
        case 0: starting.Next(); break;
        case 1: ending.Next(); break;
        case 2: ++rangeEnd; break;
        case 3: earliestPending = false; break;
        default: latestPending = false; break;
        }
    }
    if (rangePeaks) {
        rangePeaks->clear();
        for (const BestWindow& b : rangeBest)
            rangePeaks->push_back(b.Peak(window));
    }
    return earliest <= latest ? best.Peak(window) : std::nullopt;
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
