#pragma once
// Reading many records from a SQLite history straight through SQLite's own interface.
// Qt's driver turns every value into a variant on the way (and SQLite converts every
// text to UTF-16 for it): for the half a million records of an instrument's year that
// is most of the time an export takes.
#include "common/TableRow.h"

#include <QChar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QVariantList>

#include <vector>

// Whether db is a SQLite connection whose handle can be read directly.
bool HasSqliteHandle(const QSqlDatabase& db);

// The substances' names by id (history/HistoryQuery reads them once a query).
using SubstanceNames = std::vector<QString>;

// Runs sql with values bound in order (integers and texts) and appends a row per result,
// the concentration shown with decimalPoint. The four columns: the record's seconds (or
// NULL), its date-time text (NULL: the table's shape of the seconds), the stored
// concentration, the substance (an id in names, or its text). On failure the error is
// as Qt's driver would give it.
bool AppendSqliteRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values, QChar decimalPoint,
                      const SubstanceNames& names, TableRows* rows, QSqlError* error);
