#pragma once
// The analysis as JSON for scripts: keys in a fixed order, numbers as JSON numbers
// (the shortest text that reads back to the same double), date-times as
// "YYYY-MM-DDTHH:MM:SS", null where a figure does not exist (no reading).
#include "analysis/Analysis.h"
#include "analysis/Limits.h"
#include "analysis/Units.h"

#include <QByteArray>

namespace analysis {

// {"substances": [{["instrument",] "name", "readings", "failures", "min", "max", "mean", "threshold1",
//  "threshold2", "episodes", "first", "last", "stel15_max", "stel15_at", "twa8_max",
//  "twa8_at", "hours", "failure_hours", "unit", "limits": {"twa8", "stel15", "ceiling"},
//  "shifts": [{"start", "end", "twa8", "hours", "failure_hours", "measured_mean",
//  "stel15_max", "stel15_at", "max", "readings"}, …]}, …],
//  "period": {"from", "to"}, "skipped_rows": n}; "instrument" where the substance is one
//  of several instruments' analysed apart.
QByteArray StatsJson(const TableAnalysis& analysis, const Limits& limits = {}, const Units& units = {});

// {"episodes": [{["instrument",] "substance", "level" (1 or 2), "start", "end", "duration" (s), "peak",
//  "readings"}, …], "period": {"from", "to"}, "skipped_rows": n}
QByteArray EpisodesJson(const TableAnalysis& analysis);

}  // namespace analysis
