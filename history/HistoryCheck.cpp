/*
 * Runs the storage checks of whichever database the history is in and gathers two things apart:
 * findings of damage, which go into the result, and faults that stopped the check, which become
 * the returned status. Control goes from CheckHistoryStorage to one function per dialect, and most
 * statements pass through Collect, where that split is made. The result is filled step by step, so
 * after a failed status it can still hold the method and the findings up to that point.
 */
#include "history/HistoryCheck.h"

#include "history/HistoryDatabase.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Runs sql and appends the first column of every row to *lines; false with *status
// when the statement fails with a fault other than damage (which is a finding).
bool Collect(HistoryDatabase& history, const QString& sql, QStringList* lines, HistoryCheckResult* result,
             HistoryStatus* status)
{
    QSqlQuery query(history.Db());
    query.setForwardOnly(true);
    if (query.exec(sql)) {
        while (query.next())
            lines->append(query.value(0).toString());
        // next() returns false both after the last row and on a read error; only lastError() tells
        // them apart. Rows read before an error stay in *lines.
        if (!query.lastError().isValid())
            return true;
    }
    const HistoryStatus fault = history.Fault(query.lastError(), sql.section(QLatin1Char(' '), 0, 1));
    if (fault.fault != HistoryFault::Damaged) {
        *status = fault;
        return false;
    }
    result->problems.append(fault.message);
    return true;
}

HistoryStatus CheckSqlite(HistoryDatabase& history, HistoryCheckResult* result)
{
    HistoryStatus status;
    result->method = QStringLiteral("PRAGMA integrity_check, PRAGMA foreign_key_check");
    QStringList lines;
    if (!Collect(history, QStringLiteral("PRAGMA integrity_check(100)"), &lines, result, &status))
        return status;
    // A whole database gives the single row "ok"; otherwise each row is a finding. If Collect met
    // damage before the first row, the list is empty and this adds nothing to the message already
    // recorded.
    if (lines != QStringList{QStringLiteral("ok")})
        result->problems += lines;
    lines.clear();
    QSqlQuery keys(history.Db());
    keys.setForwardOnly(true);
    if (!keys.exec(QStringLiteral("PRAGMA foreign_key_check")))
        return history.Fault(keys.lastError(), QStringLiteral("foreign_key_check"));
    // The limit of 100 counts the integrity findings too: after 98 of those, at most two broken
    // references are listed.
    while (keys.next() && result->problems.size() < 100) {
        result->problems.append(QCoreApplication::translate("HistoryCheck",
                                                            "в таблице %1 строка %2 ссылается на "
                                                            "отсутствующую строку таблицы %3")
                                    .arg(keys.value(0).toString(), keys.value(1).toString(), keys.value(2).toString()));
    }
    return status;
}

HistoryStatus CheckPostgres(HistoryDatabase& history, HistoryCheckResult* result)
{
    HistoryStatus status;
    QStringList amcheck;
    if (!Collect(history, QStringLiteral("SELECT extname FROM pg_extension WHERE extname = 'amcheck'"), &amcheck,
                 result, &status))
        return status;
    QStringList tables;
    // The names are quoted by the server because they are pasted into the FROM clause below, where
    // a bound value cannot stand.
    if (!Collect(history,
                 QStringLiteral("SELECT quote_ident(tablename) FROM pg_catalog.pg_tables "
                                "WHERE schemaname = current_schema() ORDER BY tablename"),
                 &tables, result, &status))
        return status;
    result->method = QCoreApplication::translate("HistoryCheck", "чтение всех строк таблиц (%1)")
                         .arg(tables.join(QStringLiteral(", ")));
    for (const QString& table : tables) {
        // Every row made whole as text: every page read, every long value unpacked.
        QStringList count;
        // The sum keeps the answer to one row however large the table is, and its value is not
        // used. Damage in one table is recorded and the next is still read.
        if (!Collect(history, QStringLiteral("SELECT sum(length(t::text)) FROM %1 AS t").arg(table), &count, result,
                     &status))
            return status;
    }
    if (amcheck.isEmpty()) {
        result->method += QCoreApplication::translate(
            "HistoryCheck", "; индексы не проверены: в базе нет расширения amcheck (CREATE EXTENSION amcheck)");
        return status;
    }
    result->method += QStringLiteral("; amcheck bt_index_check");
    QStringList indexes;
    // The regclass text is quoted and qualified as needed, so the cast back in bt_index_check
    // finds the same index. Other index kinds are left out, as that function takes only B-trees.
    if (!Collect(history,
                 QStringLiteral("SELECT c.oid::regclass::text FROM pg_catalog.pg_index i "
                                "JOIN pg_catalog.pg_class c ON c.oid = i.indexrelid "
                                "JOIN pg_catalog.pg_am a ON a.oid = c.relam "
                                "WHERE a.amname = 'btree' AND c.relnamespace = current_schema()::regnamespace "
                                "ORDER BY 1"),
                 &indexes, result, &status))
        return status;
    for (const QString& index : indexes) {
        QSqlQuery check(history.Db());
        // The second argument, true, also checks that the table's rows have their entries in the
        // index.
        check.prepare(QStringLiteral("SELECT bt_index_check(?::regclass, true)"));
        check.addBindValue(index);
        if (check.exec())
            continue;
        const HistoryStatus fault = history.Fault(check.lastError(), QStringLiteral("bt_index_check"));
        // Unlike in Collect, only a lost connection ends the check; another fault is listed under
        // the index's name and the loop goes on.
        if (fault.fault == HistoryFault::ConnectionLost)
            return fault;
        result->problems.append(QStringLiteral("%1: %2").arg(index, fault.message));
    }
    return status;
}

}  // namespace

HistoryStatus CheckHistoryStorage(HistoryDatabase& history, HistoryCheckResult* result)
{
    *result = HistoryCheckResult();
    return history.Kind() == HistoryDatabase::Dialect::Sqlite ? CheckSqlite(history, result)
                                                              : CheckPostgres(history, result);
}
