#pragma once
// The analysis as JSON for scripts: keys in a fixed order, numbers as JSON numbers
// (the shortest text that reads back to the same double), date-times as
// "YYYY-MM-DDTHH:MM:SS", null where a figure does not exist (no reading).
#include "analysis/Analysis.h"

#include <QByteArray>

namespace analysis {

// {"substances": [{"name", "readings", "failures", "min", "max", "mean", "threshold1",
//  "threshold2", "episodes", "first", "last", "stel15_max", "twa8_max", "hours"}, …],
//  "skipped_rows": n}
QByteArray StatsJson(const TableAnalysis& analysis);

// {"episodes": [{"substance", "level" (1 or 2), "start", "end", "peak", "readings"}, …],
//  "skipped_rows": n}
QByteArray EpisodesJson(const TableAnalysis& analysis);

}  // namespace analysis
