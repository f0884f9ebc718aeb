#pragma once
// The instrument registry kept in the history (schema 2): what each instrument is (its
// name is the label its records are kept under, then model, serial number, notes), its
// calibrations (date, next due, by whom, certificate) and its bump tests (date, gas,
// passed or not, by whom). Dates are the calendar's (no time of day), stored as
// YYYY-MM-DD. A history of schema 1 has instruments without any of it: they read as
// names with empty details.
#include "history/HistoryLocation.h"
#include "history/HistorySettings.h"
#include "history/HistoryStatus.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class HistoryDatabase;

struct Calibration {
    QDate done;
    QDate due;  // invalid: no next date given
    QString by;
    QString certificate;
};

struct BumpTest {
    QDate done;
    QString gas;
    bool passed = false;
    QString by;
};

// What the registry knows of one instrument, newest entries first.
struct InstrumentInfo {
    QString name;
    QString model;
    QString serial;
    QString notes;
    qint64 records = 0;
    QString lastAddition;   // when records last came (UTC, ISO 8601); empty when never
    QDate lastCalibration;  // invalid: never calibrated
    QDate calibrationDue;   // the latest calibration's next date; invalid: none
    std::vector<Calibration> calibrations;
    std::vector<BumpTest> bumpTests;

    // Whether the calibration was due before today.
    bool CalibrationOverdue(const QDate& today) const { return calibrationDue.isValid() && calibrationDue < today; }
};

// The warning a download to the instrument logs when its calibration was due before
// today ("поверка прибора «X» просрочена: срок 2025-03-01"); empty when it is not
// overdue, when the history does not know the instrument or cannot tell.
QString OverdueCalibrationWarning(HistoryDatabase& history, const QString& instrument, const QDate& today);

// The registry entry of an instrument in the history at location, opened for reading
// only: what a report names the instrument by. Empty when the history does not exist,
// cannot be read or does not know the instrument: the report then names it alone.
std::optional<InstrumentInfo> LookUpInstrument(const HistoryLocation& location, const QString& name);

// The instrument ChooseHistory picks (--instrument, [History] Instrument, the label) and
// what the registry of the history it picks keeps of it.
struct ChosenInstrument {
    QString name;
    std::optional<InstrumentInfo> info;
};
ChosenInstrument LookUpChosenInstrument(const QString& settingsPath, const HistoryOverrides& overrides = {});

// One instrument's registry entry, *info empty when the history has no such instrument.
[[nodiscard]] HistoryStatus ReadInstrumentInfo(HistoryDatabase& history, const QString& name,
                                               std::optional<InstrumentInfo>* info);
// Every instrument's, by name; without their lists of calibrations and bump tests.
[[nodiscard]] HistoryStatus ReadInstrumentInfos(HistoryDatabase& history, std::vector<InstrumentInfo>* infos);

// The details an instrument is given; an empty optional leaves one as it is.
struct InstrumentDetails {
    std::optional<QString> model;
    std::optional<QString> serial;
    std::optional<QString> notes;
};

// Adds an instrument (refused when the name is taken), or sets the details of one the
// history has (refused when it has none). The history must be open for writing.
[[nodiscard]] HistoryStatus AddInstrument(HistoryDatabase& history, const QString& name,
                                          const InstrumentDetails& details);
[[nodiscard]] HistoryStatus SetInstrument(HistoryDatabase& history, const QString& name,
                                          const InstrumentDetails& details);
// Records a calibration or a bump test of an instrument the history has.
[[nodiscard]] HistoryStatus AddCalibration(HistoryDatabase& history, const QString& name,
                                           const Calibration& calibration);
[[nodiscard]] HistoryStatus AddBumpTest(HistoryDatabase& history, const QString& name, const BumpTest& test);
