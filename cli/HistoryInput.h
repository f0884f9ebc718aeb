#pragma once
// The archive history as the input of a command: an instrument's records (or every
// instrument's, each apart) in date-time order, as the table a file would give.
#include "common/TableRow.h"
#include "history/HistorySettings.h"

#include <QString>

#include <vector>

namespace cli {

struct InstrumentRows {
    QString instrument;  // empty for the one table of a single instrument
    TableRows rows;      // header row first
};

// The history --db (or settings.ini) names: the records of --instrument, or, without it,
// of each instrument the history has, one table each (a history of one instrument, or
// none, gives one table with no name). False after the reason went to standard error.
[[nodiscard]] bool ReadHistoryTables(const QString& command, const HistoryOverrides& overrides,
                                     std::vector<InstrumentRows>* tables);

}  // namespace cli
