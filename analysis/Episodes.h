#pragma once
// Threshold episodes: runs of consecutive rows of one substance within the period that
// are readings carrying a threshold mark. An unmarked reading, a failure, or more than
// kMaxHold between two rows of the substance ends a run.
#include "analysis/HeldTime.h"

#include <vector>

namespace analysis {

struct Episode {
    int substance = 0;              // index into the substances it was found among
    Mark level = Mark::Threshold1;  // the highest mark in the run
    Seconds start = 0;              // the first marked reading
    Seconds end = 0;                // the last marked reading
    Seconds duration = 0;           // from start to the end of the last reading's hold (within the period)
    double peak = 0;                // the highest value
    std::vector<int> rows;          // the table rows of the run, in date-time order
};

// The episodes of one substance's rows in date-time order, tagged with `substance`.
std::vector<Episode> FindEpisodes(const std::vector<Sample>& samples, int substance, TimeRange period = {});

}  // namespace analysis
