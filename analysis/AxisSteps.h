#pragma once
// Where a time chart puts its ticks: at round times and round values, whatever the
// zoom, so that the window and the report read the same way.
#include "common/DateTimeText.h"

#include <QString>

#include <vector>

namespace analysis {

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about `parts`.
double NiceValueStep(double span, int parts);

// A step of 1, 2, 5, 10, 15 or 30 seconds or minutes, 1, 2, 3, 6 or 12 hours, or a
// whole number of days that cuts `span` into about `parts`.
Seconds NiceTimeStep(Seconds span, int parts);

// Multiples of `step` (counted from 1970-01-01 00:00, so day steps fall on midnight)
// from `from` to `to`, both included.
std::vector<Seconds> TimeTicks(Seconds from, Seconds to, Seconds step);

// The label of a tick: the date for day steps, otherwise the time of day (with
// seconds below a minute) and, when `withDate`, the date on a line of its own after it.
QString TimeTickLabel(Seconds t, Seconds step, bool withDate);

}  // namespace analysis
