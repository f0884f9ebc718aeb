#pragma once
// How many records a table holds and the time they cover, for the log line after a
// download.
#include "common/TableRow.h"

#include <QDateTime>

struct RecordSpan {
    qsizetype records = 0;  // data rows (row 0, the header row, is not counted)
    QDateTime first;        // the earliest calendar date-time among them (invalid: none)
    QDateTime last;         // the latest
};

// Column 0 read as DD.MM.YYYY HH:MM:SS; texts that are not calendar date-times (the
// instrument can write day 45) count as records but not toward the span.
RecordSpan SpanOfRecords(const TableRows& rows);

// "Записей: 4803, с 01.02.2015 10:20:30 по 07.02.2015 09:00:00" (the span left out
// when no record has a calendar date-time).
QString RecordSpanText(const RecordSpan& span);
