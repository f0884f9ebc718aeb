#include "app/RegisteredIdentity.h"

#include "history/HistorySettings.h"
#include "history/InstrumentRegistry.h"
#include "settings/SettingsStore.h"

analysis::ReportIdentity RegisteredIdentity()
{
    const HistoryChoice choice = ChooseHistory(SettingsFilePath());
    analysis::ReportIdentity identity;
    identity.name = choice.instrument;
    if (!choice.location)
        return identity;
    if (const std::optional<InstrumentInfo> info = LookUpInstrument(*choice.location, choice.instrument)) {
        identity.model = info->model;
        identity.serial = info->serial;
        identity.calibrationDate = info->lastCalibration;
        identity.calibrationDue = info->calibrationDue;
    }
    return identity;
}
