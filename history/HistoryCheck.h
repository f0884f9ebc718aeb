#pragma once
// A full check of a history's storage, which reads every page and changes nothing.
// SQLite: PRAGMA integrity_check and foreign_key_check. PostgreSQL has no check of a
// whole database of its own: every table of the history's schema is read through (a
// damaged page stops the read), and where the database has the amcheck extension
// installed (CREATE EXTENSION amcheck, by its owner) every B-tree index is checked
// with bt_index_check too.
#include "history/HistoryStatus.h"

#include <QString>
#include <QStringList>

class HistoryDatabase;

struct HistoryCheckResult {
    QString method;        // what was run, for the operator
    QStringList problems;  // empty when the history is whole
};

// *status fails only when the check itself could not run (a file that is not a
// database, a lost connection); what the check found is in result->problems.
[[nodiscard]] HistoryStatus CheckHistoryStorage(HistoryDatabase& history, HistoryCheckResult* result);
