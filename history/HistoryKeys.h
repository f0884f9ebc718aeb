#pragma once
// How a record's texts are keyed in the history: its date-time text as sortable numbers,
// its concentration text in one spelling whatever the decimal separator of the machine
// that wrote it, and the time bounds a query is given.
#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

struct DateTimeKey {
    // YYYYMMDDhhmmss for a date-time on the calendar; empty otherwise (day 45, month 13,
    // hour 63 are what the instrument may write). Range queries use this alone.
    std::optional<qint64> time;
    // The fields in order for any text of the form D.M.YYYY H:M:S (each field up to three
    // digits, the year four), so that texts off the calendar also sort among themselves.
    std::optional<qint64> order;
};

// Keys of a date-time text "DD.MM.YYYY HH:MM:SS".
DateTimeKey KeyOfDateTime(QStringView text);

// The concentration as stored: a number with a comma for its separator is written with a
// point ("12,3 (Порог 1)" -> "12.3 (Порог 1)"), so a record from a machine with either
// separator is the same record. Other texts ("Отказ", anything else) are kept as they are.
QString StoredConcentration(const QString& text);
// The stored text as the table shows it: the point becomes decimalPoint.
QString ShownConcentration(const QString& stored, QChar decimalPoint);

// A bound of a time range: "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" (or with a "T"),
// "DD.MM.YYYY" or "DD.MM.YYYY HH:MM:SS". A date alone starts its day (from) or ends it
// (to), so both ends are inclusive. Empty for any other text or a date off the calendar.
std::optional<qint64> ParseTimeBound(const QString& text, bool endOfRange);

// The date-time text of a time key (the inverse of KeyOfDateTime's time).
QString DateTimeTextOfKey(qint64 time);
