/*
 * Looks up the chosen instrument through the settings file; without registry info, its name comes
 * with default values.
 */
#include "app/RegisteredIdentity.h"

#include "history/InstrumentRegistry.h"
#include "settings/SettingsStore.h"

analysis::ReportIdentity RegisteredIdentity()
{
    const ChosenInstrument chosen = LookUpChosenInstrument(SettingsFilePath());
    const InstrumentInfo info = chosen.info.value_or(InstrumentInfo{});
    return {chosen.name, info.model, info.serial, info.lastCalibration, info.calibrationDue};
}
