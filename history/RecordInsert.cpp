#include "history/RecordInsert.h"

#include "common/DateTimeText.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryKeys.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <tuple>

namespace {

// One record as it is stored. On the calendar: time is its seconds and text its
// date-time text only where that is not the table's shape of them (else null). Off the
// calendar: text is the date-time text, its key, and time orders such texts.
struct Keyed {
    qint64 time = 0;
    qint64 substance = 0;
    QString concentration;
    QString text;
    const QByteArray* raw = nullptr;
};

struct Table {
    const char* name;
    const char* columns;  // after instrument_id, before addition_id: five bound a record
};
constexpr Table kOnCalendar{"records", "t, substance_id, concentration, date_text, raw"};
constexpr Table kOffCalendar{"records_off_calendar", "sort_key, substance_id, concentration, date_time, raw"};
constexpr int kBoundPerRecord = 5;

// Records a statement inserts: enough to make the per-statement cost (a round trip to a
// server) vanish, few enough for any database's limit on bound values. Qt's SQLite
// binding looks each value's parameter up by name, a cost that grows with the
// statement's parameter count: there a smaller statement is faster.
int RowsPerStatement(HistoryDatabase::Dialect dialect)
{
    return dialect == HistoryDatabase::Dialect::Sqlite ? 32 : 256;
}

// The instrument and the addition are the same for every record of an addition: they
// stand in the statement (numbers from the database itself), the rest is bound.
QString InsertSql(const Table& table, int count, qint64 instrumentId, qint64 additionId)
{
    const QString values = QStringLiteral("(%1,?,?,?,?,?,%2)").arg(instrumentId).arg(additionId);
    QString sql = QStringLiteral("INSERT INTO %1 (instrument_id, %2, addition_id) VALUES ")
                      .arg(QLatin1String(table.name), QLatin1String(table.columns));
    sql.reserve(sql.size() + count * (values.size() + 1) + 32);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        sql += values;
    }
    sql += QStringLiteral(" ON CONFLICT DO NOTHING");
    return sql;
}

void Bind(QSqlQuery& query, int record, const Keyed& k)
{
    const int at = record * kBoundPerRecord;
    query.bindValue(at, k.time);
    query.bindValue(at + 1, k.substance);
    query.bindValue(at + 2, k.concentration);
    query.bindValue(at + 3, k.text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(k.text));
    query.bindValue(at + 4,
                    k.raw && !k.raw->isEmpty() ? QVariant(*k.raw) : QVariant(QMetaType::fromType<QByteArray>()));
}

// Sorts the records into key order and leaves each key once (its first occurrence);
// returns how many were left out as repeats.
qint64 SortAndDropRepeats(std::vector<Keyed>* records, bool byText)
{
    const auto key = [byText](const Keyed& k) {
        return std::tuple(byText ? QStringView(k.text) : QStringView(), k.time, k.substance,
                          QStringView(k.concentration));
    };
    std::stable_sort(records->begin(), records->end(), [&](const Keyed& a, const Keyed& b) { return key(a) < key(b); });
    const auto end =
        std::unique(records->begin(), records->end(), [&](const Keyed& a, const Keyed& b) { return key(a) == key(b); });
    const qint64 repeats = qint64(records->end() - end);
    records->erase(end, records->end());
    return repeats;
}

bool InsertSorted(HistoryDatabase& history, const Table& table, qint64 instrumentId, qint64 additionId,
                  const std::vector<Keyed>& records, qint64* fresh, HistoryStatus* status)
{
    const int rowsPerStatement = RowsPerStatement(history.Kind());
    const qsizetype total = qsizetype(records.size());
    QSqlQuery full(history.Db());
    bool fullPrepared = false;
    for (qsizetype start = 0; start < total; start += rowsPerStatement) {
        const int count = int(std::min<qsizetype>(rowsPerStatement, total - start));
        QSqlQuery partial(history.Db());
        QSqlQuery* query = &full;
        if (count < rowsPerStatement) {
            query = &partial;
            if (!history.Prepare(partial, InsertSql(table, count, instrumentId, additionId), status))
                return false;
        } else if (!fullPrepared) {
            if (!history.Prepare(full, InsertSql(table, rowsPerStatement, instrumentId, additionId), status))
                return false;
            fullPrepared = true;
        }
        for (int i = 0; i < count; ++i)
            Bind(*query, i, records[size_t(start + i)]);
        if (!history.Exec(*query, status))
            return false;
        *fresh += std::max(0, query->numRowsAffected());
    }
    return true;
}

}  // namespace

bool SubstanceIds::Find(HistoryDatabase& history, const std::vector<QString>& names, HistoryStatus* status)
{
    std::vector<QString> missing;
    for (const QString& name : names) {
        if (!ids_.contains(name))
            missing.push_back(name);
    }
    // In one order in every session: two sessions adding the same new substances do not
    // wait for each other crosswise.
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    for (const QString& name : missing) {
        qint64 id = 0;
        if (!IdOfName(history, "substances", name, &id, status))
            return false;
        ids_.insert(name, id);
    }
    return true;
}

bool IdOfName(HistoryDatabase& history, const char* table, const QString& name, qint64* id, HistoryStatus* status)
{
    QSqlQuery add(history.Db());
    if (!history.Prepare(
            add, QStringLiteral("INSERT INTO %1 (name) VALUES (?) ON CONFLICT DO NOTHING").arg(QLatin1String(table)),
            status))
        return false;
    add.addBindValue(name);
    if (!history.Exec(add, status))
        return false;
    QSqlQuery find(history.Db());
    find.setForwardOnly(true);
    if (!history.Prepare(find, QStringLiteral("SELECT id FROM %1 WHERE name = ?").arg(QLatin1String(table)), status))
        return false;
    find.addBindValue(name);
    if (!history.Exec(find, status))
        return false;
    if (!find.next()) {
        *status = HistoryStatus::Fail(HistoryFault::Failed,
                                      QCoreApplication::translate("HistoryAdd", "история %1: «%2» не добавлено в %3")
                                          .arg(history.Location().Display(), name, QLatin1String(table)));
        return false;
    }
    *id = find.value(0).toLongLong();
    return true;
}

bool InsertRecords(HistoryDatabase& history, qint64 instrumentId, qint64 additionId, const TableRows& rows,
                   const std::vector<QByteArray>& raw, SubstanceIds* substances, InsertCounts* counts,
                   HistoryStatus* status)
{
    // Qt binds a null string as NULL; an empty cell is an empty text here.
    const auto text = [](const QString& cell) { return cell.isNull() ? QStringLiteral("") : cell; };
    std::vector<QString> names;
    for (const TableRow& row : rows) {
        if (names.empty() || names.back() != row[2])
            names.push_back(text(row[2]));
    }
    if (!substances->Find(history, names, status))
        return false;
    const bool withRaw = raw.size() == rows.size();
    std::vector<Keyed> onCalendar, offCalendar;
    onCalendar.reserve(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        const TableRow& row = rows[r];
        const DateTimeKey key = KeyOfDateTime(row[0]);
        if (!key.order)
            continue;  // no record (BatchOfTable leaves none such)
        Keyed k;
        k.substance = substances->Of(text(row[2]));
        k.concentration = text(StoredConcentration(row[1]));
        k.raw = withRaw ? &raw[r] : nullptr;
        if (key.seconds) {
            k.time = *key.seconds;
            if (row[0] != FormatTableTime(*key.seconds))
                k.text = row[0];
            onCalendar.push_back(std::move(k));
        } else {
            k.time = *key.order;
            k.text = row[0];
            offCalendar.push_back(std::move(k));
        }
    }
    counts->repeats += SortAndDropRepeats(&onCalendar, false) + SortAndDropRepeats(&offCalendar, true);
    qint64 fresh = 0;
    if (!InsertSorted(history, kOnCalendar, instrumentId, additionId, onCalendar, &fresh, status)
        || !InsertSorted(history, kOffCalendar, instrumentId, additionId, offCalendar, &fresh, status))
        return false;
    counts->fresh += fresh;
    counts->known += qint64(onCalendar.size() + offCalendar.size()) - fresh;
    return true;
}
