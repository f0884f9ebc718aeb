#pragma once
// How a record's texts are keyed in the history: its date-time text as sortable numbers
// and its concentration text in one spelling whatever the decimal separator of the
// machine that wrote it. A query's time bounds are CalendarKeyOf (common/DateTimeText)
// of what ReadTimeBound reads.
#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

struct DateTimeKey {
    // YYYYMMDDhhmmss (CalendarKeyOf) for a date-time on the calendar; empty otherwise
    // (day 45, month 13, hour 63 are what the instrument may write). Range queries use
    // this alone.
    std::optional<qint64> time;
    // The fields in order for any text of the form D.M.YYYY H:M:S (each field up to three
    // digits, the year four), so that texts off the calendar also sort among themselves.
    std::optional<qint64> order;
    // Seconds on the instrument's clock (common/DateTimeText) for a date-time on the
    // calendar: what the history keys such a record on, so that "1.3.2016 0:01:00" and
    // "01.03.2016 00:01:00" are one record.
    std::optional<qint64> seconds;
};

// Keys of a date-time text as the instrument writes it (kInstrumentText).
DateTimeKey KeyOfDateTime(QStringView text);

// The concentration as stored: a number with a comma for its separator is written with a
// point ("12,3 (Порог 1)" -> "12.3 (Порог 1)"), so a record from a machine with either
// separator is the same record. Other texts ("Отказ", anything else) are kept as they are.
QString StoredConcentration(const QString& text);
// The stored text as the table shows it: the point becomes decimalPoint.
QString ShownConcentration(const QString& stored, QChar decimalPoint);
