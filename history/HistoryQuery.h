#pragma once
// Reading the history: its records in date-time order under a filter, its instruments
// and its additions.
#include "common/TableRow.h"
#include "history/HistoryStatus.h"

#include <QChar>
#include <QString>

#include <optional>
#include <vector>

class HistoryDatabase;

// The id of the instrument named name, or empty when the history has no such instrument.
[[nodiscard]] bool FindInstrument(HistoryDatabase& history, const QString& name, std::optional<qint64>* id,
                                  HistoryStatus* status);

struct RecordFilter {
    std::optional<QString> instrument;  // all instruments when empty
    std::optional<QString> substance;   // the substance text exactly
    std::optional<qint64> from;         // CalendarKeyOf of the bounds, both ends inclusive
    std::optional<qint64> to;
    bool HasTimeRange() const { return from || to; }
};

// Appends the records that pass the filter to rows, as table rows whose concentration
// has decimalPoint for its separator: date-times on the calendar first in time order,
// then (only without a time range, which they cannot fall in) those off the calendar.
[[nodiscard]] HistoryStatus QueryRecords(HistoryDatabase& history, const RecordFilter& filter, QChar decimalPoint,
                                         TableRows* rows);

struct InstrumentSummary {
    QString name;
    qint64 records = 0;
    qint64 offCalendar = 0;  // records whose date-time is not on the calendar
    QString first;           // date-time texts of the earliest and latest record on the calendar
    QString last;
};
[[nodiscard]] HistoryStatus ListInstruments(HistoryDatabase& history, std::vector<InstrumentSummary>* instruments);

struct AdditionSummary {
    QString addedAt;  // UTC, ISO 8601
    QString source;
    QString instrument;
    qint64 fresh = 0;
    qint64 known = 0;
    qint64 repeats = 0;  // records that came again within the addition
};
// In the order they were made.
[[nodiscard]] HistoryStatus ListAdditions(HistoryDatabase& history, std::vector<AdditionSummary>* additions);
