#pragma once
// Exposure figures of one substance over a period, from its rows in date-time order
// (HeldTime.h says what the substance holds when), as occupational hygiene reckons them:
//
// - the 15-minute figure (STEL) is the highest average over any 15 minutes;
// - the 8-hour figure (TWA) is taken per shift: ∫ c over the shift ÷ 8 h, however long
//   the shift (OSHA 29 CFR 1910.1000(d), HSE EH40: Σ C·T ÷ 8 h), and the substance's is
//   the highest of its shifts';
// - counts and the readings' statistics are of the rows inside the period.
#include "analysis/HeldTime.h"
#include "analysis/Shifts.h"

#include <optional>
#include <vector>

namespace analysis {

inline constexpr Seconds kShortWindow = 15 * kMinute;  // the short-term (STEL) window
inline constexpr Seconds kShiftWindow = 8 * kHour;     // what a shift's exposure is spread over

// One shift in which the substance holds some time within the period.
struct ShiftFigures {
    Seconds start = 0, end = 0;  // the shift's own bounds
    double twa8 = 0;             // ∫ c over the shift ÷ 8 h
    double hours = 0;            // held by readings, in the shift and the period
    double failureHours = 0;     // failed time, likewise
    std::optional<double> measuredMean;  // ∫ c ÷ the time held by readings
    std::optional<double> stel15Max;     // over windows lying wholly inside the shift
    std::optional<Seconds> stel15At;
    std::optional<double> max;  // of the readings in the shift
    int readings = 0;
};

struct Figures {
    int readings = 0;
    int failures = 0;
    int threshold1 = 0;
    int threshold2 = 0;
    int episodes = 0;
    // These exist only when there is a reading in the period.
    std::optional<double> min, max, mean;
    std::optional<Seconds> first, last;
    // These exist when a reading is in the period or holds into it.
    std::optional<double> stel15Max, twa8Max;
    std::optional<Seconds> stel15At, twa8At;
    double hours = 0;         // time held by readings in the period
    double failureHours = 0;  // failed time in the period
    std::vector<ShiftFigures> shifts;
};

// Everything but `episodes`, which Episodes.h counts.
Figures ComputeFigures(const std::vector<Sample>& samples, TimeRange period = {}, const ShiftPlan& shifts = {});

// The counts and the readings' statistics alone, without what the held time gives.
Figures CountFigures(const std::vector<Sample>& samples, TimeRange period = {});

// Whether the substance has a row in the period or holds some time in it.
bool TakesPartIn(const std::vector<Sample>& samples, TimeRange period);

}  // namespace analysis
