/*
 * Opens the history that the options or the settings point to, and reads its records into tables
 * for the commands that analyse them. ReadHistoryTables chooses the location, opens it through
 * OpenChosenHistory and queries one table per instrument. Both functions print their own error
 * messages, so a caller only passes the exit code on.
 */
#include "cli/HistoryInput.h"

#include "cli/Commands.h"
#include "cli/Help.h"
#include "cli/TableOutput.h"
#include "common/ArchiveFacts.h"
#include "common/DecimalNumber.h"
#include "history/HistoryQuery.h"
#include "history/HistorySchema.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>

// Returns a connected history owned by the caller, or null with the reason printed. *exitCode is
// BadFile from the start, so each early return fails unless it sets another code.
std::unique_ptr<HistoryDatabase> cli::OpenChosenHistory(const QString& command, const HistoryChoice& choice,
                                                        const HistoryOverrides& overrides,
                                                        HistoryDatabase::Access access, int* exitCode)
{
    *exitCode = BadFile;
    if (!choice.location) {
        if (overrides.database)
            *exitCode = UsageError(command, choice.error);
        else
            PrintError(command, choice.error);
        return nullptr;
    }
    HistoryStatus status;
    auto history = OpenHistoryDatabase(*choice.location, access, &status);
    // An object that is not connected means there is no history at that place yet, which is told
    // apart from a failure to open it.
    if (history && !history->Connected()) {
        PrintError(command,
                   QCoreApplication::translate("Cli", "истории %1 нет: в неё ещё ничего не добавлено")
                       .arg(choice.location->Display()));
        return nullptr;
    }
    if (!history)
        PrintError(command, status.message);
    else
        *exitCode = Done;
    return history;
}

int cli::ReadHistoryTables(const QString& command, const HistoryOverrides& overrides,
                            std::vector<InstrumentRows>* tables)
{
    const HistoryChoice choice = ChooseHistory(SettingsFilePath(), overrides);
    int exitCode = Done;
    const auto history = OpenChosenHistory(command, choice, overrides, HistoryDatabase::Access::ReadOnly, &exitCode);
    if (!history)
        return exitCode;
    // Readings of two instruments are two time lines, never one: each is analysed apart.
    HistoryStatus status;
    std::vector<InstrumentSummary> instruments;
    // With an instrument named the list stays empty, which leads to the single-table branch below.
    if (!overrides.instrument)
        status = ListInstruments(*history, &instruments);
    tables->clear();
    if (status.Ok() && instruments.size() > 1) {
        for (const InstrumentSummary& instrument : instruments) {
            RecordFilter filter;
            filter.instrument = instrument.name;
            // The table is added with its header before the query, which appends records to it in
            // place. After a failure tables may hold incomplete data, so it counts only when Done
            // is returned.
            tables->push_back({instrument.name, {HeaderRow()}});
            status = QueryRecords(*history, filter, SystemDecimalPoint(), &tables->back().rows);
            if (!status.Ok())
                break;
        }
    } else if (status.Ok()) {
        RecordFilter filter;
        filter.instrument = overrides.instrument;
        // The name stays empty because a lone table needs no label. An empty history gives this
        // one table too.
        tables->push_back({QString(), {HeaderRow()}});
        status = QueryRecords(*history, filter, SystemDecimalPoint(), &tables->back().rows);
    }
    if (!status.Ok()) {
        PrintError(command, status.message);
        return BadFile;
    }
    return Done;
}
