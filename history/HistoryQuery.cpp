#include "history/HistoryQuery.h"

#include "history/HistoryDatabase.h"
#include "history/HistoryKeys.h"
#include "history/SqliteRows.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Runs sql with values bound in order and appends its three text columns as rows.
bool AppendRows(HistoryDatabase& history, const QString& sql, const QVariantList& values, QChar decimalPoint,
                TableRows* rows, HistoryStatus* status)
{
    if (HasSqliteHandle(history.Db())) {
        QSqlError error;
        if (AppendSqliteRows(history.Db(), sql, values, decimalPoint, rows, &error))
            return true;
        *status = history.Fault(error, QCoreApplication::translate("HistoryDatabase", "чтение записей"));
        return false;
    }
    QSqlQuery query(history.Db());
    query.setForwardOnly(true);
    if (!history.Prepare(query, sql, status))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!history.Exec(query, status))
        return false;
    while (query.next()) {
        rows->push_back({query.value(0).toString(), ShownConcentration(query.value(1).toString(), decimalPoint),
                         query.value(2).toString()});
    }
    if (query.lastError().isValid()) {
        *status = history.Fault(query.lastError(), QCoreApplication::translate("HistoryDatabase", "чтение записей"));
        return false;
    }
    return true;
}

}  // namespace

bool FindInstrument(HistoryDatabase& history, const QString& name, std::optional<qint64>* id, HistoryStatus* status)
{
    QSqlQuery find(history.Db());
    find.setForwardOnly(true);
    if (!history.Prepare(find, QStringLiteral("SELECT id FROM instruments WHERE name = ?"), status))
        return false;
    find.addBindValue(name);
    if (!history.Exec(find, status))
        return false;
    *id = find.next() ? std::optional<qint64>(find.value(0).toLongLong()) : std::nullopt;
    return true;
}

HistoryStatus QueryRecords(HistoryDatabase& history, const RecordFilter& filter, QChar decimalPoint, TableRows* rows)
{
    HistoryStatus status;
    if (!history.HasTables())
        return status;
    std::optional<qint64> instrumentId;
    if (filter.instrument) {
        if (!FindInstrument(history, *filter.instrument, &instrumentId, &status) || !instrumentId)
            return status;
    }
    QString where;
    QVariantList values;
    if (instrumentId) {
        where += QStringLiteral(" AND instrument_id = ?");
        values.append(*instrumentId);
    }
    if (filter.substance) {
        where += QStringLiteral(" AND substance = ?");
        values.append(*filter.substance);
    }
    const QString columns = QStringLiteral("SELECT date_time, concentration, substance FROM records WHERE ");

    QString onCalendar = columns + QStringLiteral("ts IS NOT NULL") + where;
    QVariantList onCalendarValues = values;
    if (filter.from) {
        onCalendar += QStringLiteral(" AND ts >= ?");
        onCalendarValues.append(*filter.from);
    }
    if (filter.to) {
        onCalendar += QStringLiteral(" AND ts <= ?");
        onCalendarValues.append(*filter.to);
    }
    // Counted first (along the index) so that the rows, half a million for a year, are
    // placed once instead of moved at every growth of the table.
    {
        QSqlQuery count(history.Db());
        count.setForwardOnly(true);
        QString sql = onCalendar;
        sql.replace(columns, QStringLiteral("SELECT COUNT(*) FROM records WHERE "));
        if (!history.Prepare(count, sql, &status))
            return status;
        for (const QVariant& value : onCalendarValues)
            count.addBindValue(value);
        if (!history.Exec(count, &status))
            return status;
        if (count.next())
            rows->reserve(rows->size() + size_t(count.value(0).toLongLong()));
    }
    onCalendar += QStringLiteral(" ORDER BY ts, id");
    if (!AppendRows(history, onCalendar, onCalendarValues, decimalPoint, rows, &status) || filter.HasTimeRange())
        return status;

    // The instrument writes days such as 45: such a record has no place in time and
    // goes after the others, in the order of its fields.
    AppendRows(history,
               columns + QStringLiteral("ts IS NULL") + where
                   + QStringLiteral(" ORDER BY CASE WHEN sort_key IS NULL THEN 1 ELSE 0 END, sort_key, date_time, id"),
               values, decimalPoint, rows, &status);
    return status;
}

HistoryStatus ListInstruments(HistoryDatabase& history, std::vector<InstrumentSummary>* instruments)
{
    HistoryStatus status;
    instruments->clear();
    if (!history.HasTables())
        return status;
    QSqlQuery all(history.Db());
    all.setForwardOnly(true);
    if (!history.Prepare(all, QStringLiteral("SELECT id, name, record_count FROM instruments ORDER BY name"), &status)
        || !history.Exec(all, &status))
        return status;
    std::vector<qint64> ids;
    while (all.next()) {
        ids.push_back(all.value(0).toLongLong());
        instruments->push_back({all.value(1).toString(), all.value(2).toLongLong(), 0, {}, {}});
    }
    // Each figure is one step along the time index, however many records there are.
    const QString firstSql = QStringLiteral(
        "SELECT date_time FROM records WHERE instrument_id = ? AND ts IS NOT NULL ORDER BY ts, id LIMIT 1");
    const QString lastSql = QStringLiteral(
        "SELECT date_time FROM records WHERE instrument_id = ? AND ts IS NOT NULL ORDER BY ts DESC, id DESC LIMIT 1");
    const QString offSql = QStringLiteral("SELECT COUNT(*) FROM records WHERE instrument_id = ? AND ts IS NULL");
    for (size_t i = 0; i < ids.size(); ++i) {
        QString* targets[] = {&(*instruments)[i].first, &(*instruments)[i].last, nullptr};
        const QString* sqls[] = {&firstSql, &lastSql, &offSql};
        for (int k = 0; k < 3; ++k) {
            QSqlQuery one(history.Db());
            one.setForwardOnly(true);
            if (!history.Prepare(one, *sqls[k], &status))
                return status;
            one.addBindValue(ids[i]);
            if (!history.Exec(one, &status))
                return status;
            if (one.next()) {
                if (targets[k])
                    *targets[k] = one.value(0).toString();
                else
                    (*instruments)[i].offCalendar = one.value(0).toLongLong();
            }
        }
    }
    return status;
}

HistoryStatus ListAdditions(HistoryDatabase& history, std::vector<AdditionSummary>* additions)
{
    HistoryStatus status;
    additions->clear();
    if (!history.HasTables())
        return status;
    QSqlQuery query(history.Db());
    query.setForwardOnly(true);
    if (!history.Prepare(query,
                         QStringLiteral("SELECT a.added_at, a.source, i.name, a.new_count, a.known_count "
                                        "FROM additions a JOIN instruments i ON i.id = a.instrument_id ORDER BY a.id"),
                         &status)
        || !history.Exec(query, &status))
        return status;
    while (query.next()) {
        additions->push_back({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                              query.value(3).toLongLong(), query.value(4).toLongLong()});
    }
    if (query.lastError().isValid())
        status = history.Fault(query.lastError(), QCoreApplication::translate("HistoryDatabase", "добавления"));
    return status;
}
