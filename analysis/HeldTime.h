#pragma once
// The concentration a substance holds over time, c(t), and the highest average of it
// over a window of fixed length wherever the window lies.
//
// Each row holds from its time until the substance's next row, at most kMaxHold (rows
// of the same second before the last of them hold for no time). A reading's hold
// carries its value; a failure's is failed time, where c is 0; time held by no row has
// no data, where c is 0 too. c is then cut to a range of time: 0 outside it.
#include "analysis/Readings.h"

#include <limits>
#include <optional>
#include <vector>

namespace analysis {

inline constexpr Seconds kMaxHold = 10 * kMinute;

// [from, to): a period, a shift, or all time.
struct TimeRange {
    Seconds from = -(Seconds(1) << 52);
    Seconds to = Seconds(1) << 52;

    bool Contains(Seconds t) const { return from <= t && t < to; }
};

struct HeldSpan {
    Seconds start = 0, end = 0;  // [start, end); empty where the row holds nothing in range
    double value = 0;            // 0 for failed time
    bool failed = false;

    Seconds Length() const { return end - start; }
};

// How long sample i holds, before any cut.
inline Seconds HoldOf(const std::vector<Sample>& samples, std::size_t i)
{
    const Seconds untilNext = i + 1 < samples.size() ? samples[i + 1].time - samples[i].time : kMaxHold;
    return untilNext < kMaxHold ? untilNext : kMaxHold;
}

// The spans the samples hold, each cut to a range, in time order and never overlapping;
// spans that hold no time there (a row followed the same second, or cut away whole) are
// left out.
std::vector<HeldSpan> HeldSpansOf(const std::vector<Sample>& samples, TimeRange range);

struct WindowPeak {
    double average = 0;  // (1 / window) · ∫ c over the window
    Seconds start = 0;   // where a window reaching it starts
};

// Window starts s with earliest ≤ s ≤ latest.
struct StartRange {
    Seconds earliest = 0, latest = 0;
};

// The highest average of c over the windows [s, s + window) with earliest ≤ s ≤ latest
// (empty when earliest > latest), and the same for each of `ranges` (in time order, not
// overlapping) into *rangePeaks. c changes only at the spans' ends, so the average is
// piecewise linear in s and peaks at the end of a range or where a window starts or ends
// at a change: those starts are tried in one pass, in time linear in the spans and the
// ranges. Of windows reaching the peak, the first that starts at a change is named,
// else the first of all.
std::optional<WindowPeak> HighestWindow(const std::vector<HeldSpan>& spans, Seconds window, Seconds earliest, Seconds latest,
                                        const std::vector<StartRange>& ranges = {},
                                        std::vector<std::optional<WindowPeak>>* rangePeaks = nullptr);

// The value the substance holds at time t (in seconds, fractions allowed), or nothing
// where there is no data or a failure holds.
std::optional<double> HeldValueAt(const std::vector<Sample>& samples, double t);

}  // namespace analysis
