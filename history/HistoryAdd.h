#pragma once
// Adding records to the history: one download, one imported file or one table is one
// addition, done in one transaction (a crash or kill halfway leaves the history as it
// was) and recorded with its counts. A record the instrument's history already holds
// (same date-time, substance and concentration text with its marks) is not stored again;
// the date-time is compared as a time, so "1.3.2016 0:01:00" is "01.03.2016 00:01:00".
// An addition that loses to another session (a deadlock, a lock held too long) is
// tried again a few times.
#include "common/TableRow.h"
#include "history/HistoryStatus.h"

#include <QByteArray>
#include <QString>

#include <vector>

class HistoryDatabase;

// What one addition brings: data rows (no header row) and, for records from a download
// or an archive, each row's 8 record bytes in the same order (else empty).
struct HistoryBatch {
    TableRows rows;
    std::vector<QByteArray> raw;
    qint64 notRecords = 0;  // rows of the table left out: no date-time in their first cell
};

// The records of a table whose row 0 is the header row or a table file's first line:
// row 0 counts unless it is the header row; blank rows (all three cells empty, as in a
// table without records) are passed over; a row whose first cell is not a date-time of
// the form DD.MM.YYYY HH:MM:SS (on the calendar or not: the instrument writes day 45)
// is no record and is counted in notRecords. raw, when given, holds one entry per row
// after row 0 (as a decoded archive gives).
HistoryBatch BatchOfTable(const TableRows& table, const std::vector<QByteArray>& raw = {});

struct AdditionCounts {
    qint64 fresh = 0;       // records the history did not hold
    qint64 known = 0;       // records it held already
    qint64 repeats = 0;     // records that came again within this batch (a stopped clock)
    qint64 notRecords = 0;  // the batch's rows that were no records
};

// Adds a batch for the named instrument; source says where it came from ("порт COM3,
// 9600 бод", "файл …"). On failure nothing at all is added.
[[nodiscard]] HistoryStatus AddToHistory(HistoryDatabase& history, const QString& instrument, const QString& source,
                                         const HistoryBatch& batch, AdditionCounts* counts);

// ", повторов в источнике N" for a message of the counts where records came again
// within the source; empty where none did.
QString RepeatsText(const AdditionCounts& counts);

// The source texts of an addition.
QString DownloadSource(const QString& port, int baud);
QString FileSource(const QString& path);
