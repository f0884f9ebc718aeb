#include "cli/HistoryInput.h"

#include "cli/TableOutput.h"
#include "common/ArchiveFacts.h"
#include "common/DecimalNumber.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryQuery.h"
#include "history/HistorySchema.h"
#include "settings/SettingsStore.h"

bool cli::ReadHistoryTables(const QString& command, const HistoryOverrides& overrides,
                            std::vector<InstrumentRows>* tables)
{
    const HistoryChoice choice = ChooseHistory(SettingsFilePath(), overrides);
    if (!choice.location) {
        PrintError(command, choice.error);
        return false;
    }
    HistoryStatus status;
    const auto history = OpenHistoryDatabase(*choice.location, HistoryDatabase::Access::ReadOnly, &status);
    if (history) {
        // Readings of two instruments are two time lines, never one: each is analysed apart.
        std::vector<InstrumentSummary> instruments;
        if (!overrides.instrument)
            status = ListInstruments(*history, &instruments);
        tables->clear();
        if (status.Ok() && instruments.size() > 1) {
            for (const InstrumentSummary& instrument : instruments) {
                RecordFilter filter;
                filter.instrument = instrument.name;
                tables->push_back({instrument.name, {HeaderRow()}});
                status = QueryRecords(*history, filter, SystemDecimalPoint(), &tables->back().rows);
                if (!status.Ok())
                    break;
            }
        } else if (status.Ok()) {
            RecordFilter filter;
            filter.instrument = overrides.instrument;
            tables->push_back({QString(), {HeaderRow()}});
            status = QueryRecords(*history, filter, SystemDecimalPoint(), &tables->back().rows);
        }
    }
    if (!status.Ok()) {
        PrintError(command, status.message);
        return false;
    }
    return true;
}
