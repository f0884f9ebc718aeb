#pragma once
// Exposure figures of one substance from its rows in date-time order.
//
// Each reading holds its value from its time until the substance's next row (reading
// or failure), at most kMaxHold; time not held is "no data". The highest average over
// a window that begins at a reading's time counts no data as 0 and divides the sum by
// the whole window, so a window reaching past the last reading is not flattered.
#include "analysis/Readings.h"

#include <optional>
#include <vector>

namespace analysis {

inline constexpr Seconds kMaxHold = 10 * kMinute;
inline constexpr Seconds kShortWindow = 15 * kMinute;  // the short-term (STEL) window
inline constexpr Seconds kShiftWindow = 8 * kHour;     // the shift (TWA) window

// How long sample i holds its value: 0 for a failure.
inline Seconds HoldOf(const std::vector<Sample>& samples, std::size_t i)
{
    if (samples[i].failure)
        return 0;
    const Seconds untilNext = i + 1 < samples.size() ? samples[i + 1].time - samples[i].time : kMaxHold;
    return untilNext < kMaxHold ? untilNext : kMaxHold;
}

// The highest average over windows of `window` seconds beginning at each reading;
// empty when there is no reading.
std::optional<double> HighestWindowAverage(const std::vector<Sample>& samples, Seconds window);

// The value the substance holds at time t (in seconds, fractions allowed), or nothing
// where there is no data.
std::optional<double> HeldValueAt(const std::vector<Sample>& samples, double t);

struct Figures {
    int readings = 0;
    int failures = 0;
    int threshold1 = 0;
    int threshold2 = 0;
    int episodes = 0;
    // These exist only when there is a reading.
    std::optional<double> min, max, mean;
    std::optional<Seconds> first, last;
    std::optional<double> stel15Max, twa8Max;
    double hours = 0;  // time held by readings
};

// Everything but `episodes`, which Episodes.h counts.
Figures ComputeFigures(const std::vector<Sample>& samples);

}  // namespace analysis
