/*
 * Runs a query on the sqlite3 handle that Qt's driver holds and appends the results to the
 * caller's rows. In AppendSqliteRows one result code runs through preparing, binding and stepping,
 * so a failure at one stage skips the rest and still reaches the common error report and finalize.
 * HasSqliteHandle makes the same handle test beforehand.
 */
#include "history/SqliteRows.h"

#include "common/DateTimeText.h"
#include "history/HistoryKeys.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace {

// Null unless the driver's variant holds exactly a sqlite3*. The variant stores the pointer
// itself, so constData() is the address of a pointer and is dereferenced once.
sqlite3* HandleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

QSqlError ErrorOf(sqlite3* handle, int code)
{
    return QSqlError(QStringLiteral("Unable to read the records"), QString::fromUtf8(sqlite3_errmsg(handle)),
                     QSqlError::StatementError, QString::number(code));
}

QString Text(sqlite3_stmt* statement, int column)
{
    // The text is asked for before its length: this call may convert the value to UTF-8, and the
    // byte count is then that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

}  // namespace

bool HasSqliteHandle(const QSqlDatabase& db) { return HandleOf(db) != nullptr; }

bool AppendSqliteRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values, QChar decimalPoint,
                      const SubstanceNames& names, TableRows* rows, QSqlError* error)
{
    sqlite3* handle = HandleOf(db);
    if (!handle) {
        *error = QSqlError(QStringLiteral("not a SQLite connection"), QString(), QSqlError::ConnectionError);
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    int code = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr);
    for (int i = 0; code == SQLITE_OK && i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        if (value.typeId() == QMetaType::QString) {
            const QByteArray bytes = value.toString().toUtf8();
            // SQLite takes its own copy, as bytes is gone at the end of this pass. Parameters are
            // numbered from 1, values from 0.
            code = sqlite3_bind_text(statement, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        } else {
            code = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        }
    }
    // Substances and concentrations repeat: one string each, shared by its rows.
    QString substance, concentration;
    QByteArray substanceBytes, concentrationBytes;
    qint64 substanceId = -1;
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(statement);
        if (code != SQLITE_ROW)
            break;
        // A failure later in the read leaves the rows appended so far in *rows.
        TableRow& row = rows->emplace_back();
        // A time in the table's shape goes into the row as it keeps it, no string made.
        char shape[19];
        if (sqlite3_column_type(statement, 1) != SQLITE_NULL)
            row.Set(0, Text(statement, 1));
        else if (!WriteTableTime(sqlite3_column_int64(statement, 0), shape) || !row.SetPacked(0, shape, sizeof shape))
            row.Set(0, FormatTableTime(sqlite3_column_int64(statement, 0)));
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
        const QByteArrayView view(bytes, sqlite3_column_bytes(statement, 2));
        // Converted again only when it differs from the row before: 0.5, 0.5, 0.7 make two
        // conversions. The isNull() test covers a first row with an empty text, which would equal
        // the still empty cache.
        if (view != QByteArrayView(concentrationBytes) || concentration.isNull()) {
            concentrationBytes = view.toByteArray();
            concentration = ShownConcentration(QString::fromUtf8(view), decimalPoint);
        }
        row.Set(1, concentration);
        if (sqlite3_column_type(statement, 3) == SQLITE_INTEGER) {
            const qint64 id = sqlite3_column_int64(statement, 3);
            if (id != substanceId) {
                substanceId = id;
                // With three names, ids 0 to 2 find one; an id of 3 gives a null string.
                substance = id >= 0 && id < qint64(names.size()) ? names[size_t(id)] : QString();
            }
            row.Set(2, substance);
        } else {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
            const QByteArrayView nameView(name, sqlite3_column_bytes(statement, 3));
            if (nameView != QByteArrayView(substanceBytes) || substance.isNull()) {
                substanceBytes = nameView.toByteArray();
                substance = QString::fromUtf8(nameView);
            }
            row.Set(2, substance);
        }
    }
    const bool done = code == SQLITE_DONE;
    // The message is read before the finalize, since a later call on the connection may replace
    // it.
    if (!done)
        *error = ErrorOf(handle, code);
    sqlite3_finalize(statement);
    return done;
}
