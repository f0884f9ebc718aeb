#pragma once
// The archive history as the input of a command: an instrument's records (or every
// instrument's) in date-time order, as the table a file would give.
#include "common/TableRow.h"
#include "history/HistorySettings.h"

#include <QString>

namespace cli {
// The history --db (or settings.ini) names, its records of --instrument (all when not
// given), header row first. False after the reason went to standard error.
[[nodiscard]] bool ReadHistoryTable(const QString& command, const HistoryOverrides& overrides, TableRows* rows);
}  // namespace cli
