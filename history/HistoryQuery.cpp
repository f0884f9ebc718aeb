#include "history/HistoryQuery.h"

#include "common/DateTimeText.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryKeys.h"
#include "history/SqliteRows.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

bool Version1(HistoryDatabase& history) { return history.SchemaVersion() == 1; }

// The substances' names by id (schema 2); empty for schema 1, whose records hold the names.
bool ReadSubstances(HistoryDatabase& history, SubstanceNames* names, HistoryStatus* status)
{
    names->clear();
    if (Version1(history))
        return true;
    QSqlQuery query(history.Db());
    query.setForwardOnly(true);
    if (!history.Prepare(query, QStringLiteral("SELECT id, name FROM substances"), status)
        || !history.Exec(query, status))
        return false;
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        if (id < 0 || id > 1000000)
            continue;  // ids are given in turn from 1; nothing else reads as a name
        if (size_t(id) >= names->size())
            names->resize(size_t(id) + 1);
        (*names)[size_t(id)] = query.value(1).toString();
    }
    return true;
}

// The date-time text of a record read as (seconds or NULL, text or NULL).
QString DateTimeTextOf(const QVariant& seconds, const QVariant& text)
{
    return text.isNull() ? FormatTableTime(seconds.toLongLong()) : text.toString();
}

// Runs sql with values bound in order and appends its rows (the four columns of
// AppendSqliteRows).
bool AppendRows(HistoryDatabase& history, const QString& sql, const QVariantList& values, QChar decimalPoint,
                const SubstanceNames& names, TableRows* rows, HistoryStatus* status)
{
    if (HasSqliteHandle(history.Db())) {
        QSqlError error;
        if (AppendSqliteRows(history.Db(), sql, values, decimalPoint, names, rows, &error))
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
        const QVariant substance = query.value(3);
        QString name;
        if (substance.typeId() == QMetaType::QString) {
            name = substance.toString();
        } else {
            const qint64 id = substance.toLongLong();
            name = id >= 0 && id < qint64(names.size()) ? names[size_t(id)] : QString();
        }
        rows->push_back({DateTimeTextOf(query.value(0), query.value(1)),
                         ShownConcentration(query.value(2).toString(), decimalPoint), name});
    }
    if (query.lastError().isValid()) {
        *status = history.Fault(query.lastError(), QCoreApplication::translate("HistoryDatabase", "чтение записей"));
        return false;
    }
    return true;
}

// The tables and columns of a query of records in each schema: columns as AppendRows
// reads them, then the time, then the order of records of one time.
struct RecordShape {
    QString onCalendar, offCalendar;  // SELECT ... FROM ... WHERE
    QString time, order, offOrder, substance;
};

RecordShape ShapeOf(HistoryDatabase& history)
{
    if (Version1(history))
        return {QStringLiteral("SELECT NULL, date_time, concentration, substance FROM records WHERE ts IS NOT NULL"),
                QStringLiteral("SELECT NULL, date_time, concentration, substance FROM records WHERE ts IS NULL"),
                QStringLiteral("ts"),
                QStringLiteral("ts, id"),
                QStringLiteral("CASE WHEN sort_key IS NULL THEN 1 ELSE 0 END, sort_key, date_time, id"),
                QStringLiteral("substance")};
    return {QStringLiteral("SELECT t, date_text, concentration, substance_id FROM records WHERE 1 = 1"),
            QStringLiteral("SELECT NULL, date_time, concentration, substance_id FROM records_off_calendar WHERE 1 = 1"),
            QStringLiteral("t"),
            QStringLiteral("t, substance_id, concentration"),
            QStringLiteral("sort_key, id"),
            QStringLiteral("substance_id")};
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
    SubstanceNames names;
    if (!ReadSubstances(history, &names, &status))
        return status;
    const bool v1 = Version1(history);
    const RecordShape shape = ShapeOf(history);
    QString where;
    QVariantList values;
    if (instrumentId) {
        where += QStringLiteral(" AND instrument_id = ?");
        values.append(*instrumentId);
    }
    if (filter.substance) {
        where += QStringLiteral(" AND %1 = ?").arg(shape.substance);
        if (v1) {
            values.append(*filter.substance);
        } else {
            const auto found = std::find(names.begin(), names.end(), *filter.substance);
            if (found == names.end() || filter.substance->isNull())
                return status;  // no record of that substance
            values.append(qint64(found - names.begin()));
        }
    }
    // The bounds as the schema keeps time: YYYYMMDDhhmmss in schema 1, seconds since.
    const auto bound = [v1](qint64 key) { return v1 ? key : SecondsOf(FieldsOfCalendarKey(key)); };
    QString onCalendar = shape.onCalendar + where;
    QVariantList onCalendarValues = values;
    if (filter.from) {
        onCalendar += QStringLiteral(" AND %1 >= ?").arg(shape.time);
        onCalendarValues.append(bound(*filter.from));
    }
    if (filter.to) {
        onCalendar += QStringLiteral(" AND %1 <= ?").arg(shape.time);
        onCalendarValues.append(bound(*filter.to));
    }
    // Counted first (along the key) so that the rows, half a million for a year, are
    // placed once instead of moved at every growth of the table.
    {
        QSqlQuery count(history.Db());
        count.setForwardOnly(true);
        QString sql = onCalendar;
        sql.replace(0, sql.indexOf(QLatin1String(" FROM ")), QStringLiteral("SELECT COUNT(*)"));
        if (!history.Prepare(count, sql, &status))
            return status;
        for (const QVariant& value : onCalendarValues)
            count.addBindValue(value);
        if (!history.Exec(count, &status))
            return status;
        if (count.next())
            rows->reserve(rows->size() + size_t(count.value(0).toLongLong()));
    }
    onCalendar += QStringLiteral(" ORDER BY ") + shape.order;
    if (!AppendRows(history, onCalendar, onCalendarValues, decimalPoint, names, rows, &status) || filter.HasTimeRange())
        return status;

    // The instrument writes days such as 45: such a record has no place in time and
    // goes after the others, in the order of its fields.
    AppendRows(history, shape.offCalendar + where + QStringLiteral(" ORDER BY ") + shape.offOrder, values, decimalPoint,
               names, rows, &status);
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
    // Each figure is one step along the time key, however many records there are.
    const bool v1 = Version1(history);
    const QString firstSql = v1
        ? QStringLiteral("SELECT NULL, date_time FROM records WHERE instrument_id = ? AND ts IS "
                         "NOT NULL ORDER BY ts, id LIMIT 1")
        : QStringLiteral("SELECT t, date_text FROM records WHERE instrument_id = ? "
                         "ORDER BY t, substance_id, concentration LIMIT 1");
    const QString lastSql = v1 ? QStringLiteral("SELECT NULL, date_time FROM records WHERE instrument_id = ? AND ts IS "
                                                "NOT NULL ORDER BY ts DESC, id DESC LIMIT 1")
                               : QStringLiteral("SELECT t, date_text FROM records WHERE instrument_id = ? "
                                                "ORDER BY t DESC, substance_id DESC, concentration DESC LIMIT 1");
    const QString offSql = v1 ? QStringLiteral("SELECT COUNT(*) FROM records WHERE instrument_id = ? AND ts IS NULL")
                              : QStringLiteral("SELECT COUNT(*) FROM records_off_calendar WHERE instrument_id = ?");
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
                    *targets[k] = DateTimeTextOf(one.value(0), one.value(1));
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
                         QStringLiteral("SELECT a.added_at, a.source, i.name, a.new_count, a.known_count, %1 "
                                        "FROM additions a JOIN instruments i ON i.id = a.instrument_id ORDER BY a.id")
                             .arg(Version1(history) ? QStringLiteral("0") : QStringLiteral("a.repeat_count")),
                         &status)
        || !history.Exec(query, &status))
        return status;
    while (query.next()) {
        additions->push_back({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                              query.value(3).toLongLong(), query.value(4).toLongLong(), query.value(5).toLongLong()});
    }
    if (query.lastError().isValid())
        status = history.Fault(query.lastError(), QCoreApplication::translate("HistoryDatabase", "добавления"));
    return status;
}
