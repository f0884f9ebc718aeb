#pragma once
// What makes a report a record: the instrument it was measured with, and who measured
// where and for what. The window and the command line fill a report's request from here,
// so both name the instrument the same way.
#include "settings/SettingsStore.h"

#include <QDate>
#include <QString>

namespace analysis {

// The instrument a report names. Unknown parts are empty (an invalid date).
struct ReportIdentity {
    QString name;
    QString model;
    QString serial;
    QDate calibrationDate;
    QDate calibrationDue;
};

// The operator's own fields of a report, remembered in settings.ini: [Report] Operator,
// Location, Task.
struct ReportFields {
    QString operatorName;
    QString location;
    QString task;
};

// The one place a report's instrument is found: the device-type label of settings.ini
// ([type] ulo, as in the main window's caption; «Неизвестно» without one). An instrument
// registry fills the model, serial number and calibration here.
ReportIdentity InstrumentIdentity(const SettingsStore& settings);

ReportFields ReadReportFields(const SettingsStore& settings);
// Writes the three fields; a refused write gives the settings store's message in *error.
[[nodiscard]] bool WriteReportFields(SettingsStore& settings, const ReportFields& fields, QString* error);

}  // namespace analysis
