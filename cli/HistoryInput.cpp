#include "cli/HistoryInput.h"

#include "cli/TableOutput.h"
#include "common/ArchiveFacts.h"
#include "common/DecimalNumber.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryQuery.h"
#include "history/HistorySchema.h"
#include "settings/SettingsStore.h"

bool cli::ReadHistoryTable(const QString& command, const HistoryOverrides& overrides, TableRows* rows)
{
    const HistoryChoice choice = ChooseHistory(SettingsFilePath(), overrides);
    if (!choice.location) {
        PrintError(command, choice.error);
        return false;
    }
    HistoryStatus status;
    const auto history = OpenHistoryDatabase(*choice.location, HistoryDatabase::Access::ReadOnly, &status);
    if (history) {
        RecordFilter filter;
        filter.instrument = overrides.instrument;
        *rows = {HeaderRow()};
        status = QueryRecords(*history, filter, SystemDecimalPoint(), rows);
    }
    if (!status.Ok()) {
        PrintError(command, status.message);
        return false;
    }
    return true;
}
