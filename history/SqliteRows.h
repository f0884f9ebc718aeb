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

// Whether db is a SQLite connection whose handle can be read directly.
bool HasSqliteHandle(const QSqlDatabase& db);

// Runs sql (its three columns: date-time, stored concentration, substance) with values
// bound in order (integers and texts) and appends a row per result, the concentration
// shown with decimalPoint. On failure the error is as Qt's driver would give it.
bool AppendSqliteRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values, QChar decimalPoint,
                      TableRows* rows, QSqlError* error);
