#include "history/SqliteRows.h"

#include "history/HistoryKeys.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace {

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
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

}  // namespace

bool HasSqliteHandle(const QSqlDatabase& db) { return HandleOf(db) != nullptr; }

bool AppendSqliteRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values, QChar decimalPoint,
                      TableRows* rows, QSqlError* error)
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
            code = sqlite3_bind_text(statement, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        } else {
            code = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        }
    }
    // Substances and concentrations repeat: one string each, shared by its rows.
    QString substance, concentration;
    QByteArray substanceBytes, concentrationBytes;
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(statement);
        if (code != SQLITE_ROW)
            break;
        TableRow& row = rows->emplace_back();
        row.Set(0, Text(statement, 0));
        for (auto [column, last, lastBytes] :
             {std::tuple{1, &concentration, &concentrationBytes}, std::tuple{2, &substance, &substanceBytes}}) {
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            const QByteArrayView view(bytes, sqlite3_column_bytes(statement, column));
            if (view != QByteArrayView(*lastBytes) || last->isNull()) {
                *lastBytes = view.toByteArray();
                *last =
                    column == 1 ? ShownConcentration(QString::fromUtf8(view), decimalPoint) : QString::fromUtf8(view);
            }
            row.Set(size_t(column), *last);
        }
    }
    const bool done = code == SQLITE_DONE;
    if (!done)
        *error = ErrorOf(handle, code);
    sqlite3_finalize(statement);
    return done;
}
