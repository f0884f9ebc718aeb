#pragma once
// The archive history as the input of a command: an instrument's records (or every
// instrument's, each apart) in date-time order, as the table a file would give; and the
// opening of the history the options and settings.ini name, which every history command
// shares.
#include "common/TableRow.h"
#include "history/HistoryDatabase.h"
#include "history/HistorySettings.h"

#include <QString>

#include <memory>
#include <vector>

namespace cli {

// Opens the history of choice (made from overrides). Null after the reason went to
// standard error, with *exitCode: Usage for a --db that is no usable address (its
// usage lines shown), BadFile for anything else. Reading a SQLite history that does
// not exist is refused as such: nothing is made.
std::unique_ptr<HistoryDatabase> OpenChosenHistory(const QString& command, const HistoryChoice& choice,
                                                   const HistoryOverrides& overrides, HistoryDatabase::Access access,
                                                   int* exitCode);

struct InstrumentRows {
    QString instrument;  // empty for the one table of a single instrument
    TableRows rows;      // header row first
};

// The history --db (or settings.ini) names: the records of --instrument, or, without it,
// of each instrument the history has, one table each (a history of one instrument, or
// none, gives one table with no name). Done, or the exit code after the reason went to
// standard error (Usage for a --db that is no usable address).
[[nodiscard]] int ReadHistoryTables(const QString& command, const HistoryOverrides& overrides,
                                     std::vector<InstrumentRows>* tables);

}  // namespace cli
