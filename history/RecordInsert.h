#pragma once
// Storing records in the history's tables (schema 2): each record keyed on its
// instrument, its date-time, its substance and its concentration text, inserted in key
// order so that two sessions storing the same records meet them in the same order
// (neither waits for a row the other will only lock later). Used by every addition and
// by the upgrade of an older history alike, so both key a record the same way.
#include "common/TableRow.h"
#include "history/HistoryStatus.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

class HistoryDatabase;

struct InsertCounts {
    qint64 fresh = 0;    // stored now
    qint64 known = 0;    // the history held them already
    qint64 repeats = 0;  // the same record again within these rows
};

// The id of the row named name in table (instruments, substances), the row added when
// there is none. Two sessions adding the same name: the second waits for the first and
// then finds its row.
[[nodiscard]] bool IdOfName(HistoryDatabase& history, const char* table, const QString& name, qint64* id,
                            HistoryStatus* status);

// The ids of substance names, each added the first time it is met. Kept for one
// transaction: a rolled-back one forgets the ids it made.
class SubstanceIds {
public:
    [[nodiscard]] bool Find(HistoryDatabase& history, const std::vector<QString>& names, HistoryStatus* status);
    qint64 Of(const QString& name) const { return ids_.value(name); }

private:
    QHash<QString, qint64> ids_;
};

// Stores rows (date-time, concentration, substance; each a record) of one instrument for
// one addition, with raw[i] the 8 bytes of rows[i] where raw is as long as rows. Adds
// to *counts. The caller holds the write transaction.
[[nodiscard]] bool InsertRecords(HistoryDatabase& history, qint64 instrumentId, qint64 additionId,
                                 const TableRows& rows, const std::vector<QByteArray>& raw, SubstanceIds* substances,
                                 InsertCounts* counts, HistoryStatus* status);
