#include "history/HistoryAdd.h"

#include "common/ArchiveFacts.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryKeys.h"
#include "history/HistoryNames.h"
#include "history/HistoryQuery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#include <array>

namespace {

// The values an addition binds for each record, in this order; the instrument and the
// addition stand in the statement itself.
enum RecordColumn : int { DateTimeColumn, TsColumn, SortKeyColumn, ConcentrationColumn, SubstanceColumn, RawColumn };
constexpr std::array<const char*, 6> kRecordColumns = {"date_time",     "ts",        "sort_key",
                                                       "concentration", "substance", "raw"};
static_assert(RawColumn + 1 == int(kRecordColumns.size()), "one name a bound value");
constexpr int kBoundPerRecord = int(kRecordColumns.size());

// Records a statement inserts: enough to make the per-statement cost (a round trip to a
// server) vanish, few enough for any database's limit on bound values (kBoundPerRecord
// a record).
// Qt's SQLite binding looks each value's parameter up by name, a cost that grows with
// the statement's parameter count: there a smaller statement is faster.
int RowsPerStatement(HistoryDatabase::Dialect dialect)
{
    return dialect == HistoryDatabase::Dialect::Sqlite ? 32 : 256;
}

bool BlankRow(const TableRow& row) { return row.IsEmpty(0) && row.IsEmpty(1) && row.IsEmpty(2); }

// The instrument and the addition are the same for every record of an addition: they
// stand in the statement (numbers from the database itself), the rest is bound.
QString InsertRecordsSql(int count, qint64 instrumentId, qint64 additionId)
{
    QString names;
    QString marks;
    for (const char* column : kRecordColumns) {
        names += QLatin1String(column) + QStringLiteral(", ");
        marks += QStringLiteral("?,");
    }
    const QString values = QStringLiteral("(%1,%2%3)").arg(instrumentId).arg(marks).arg(additionId);
    QString sql = QStringLiteral("INSERT INTO records (instrument_id, %1addition_id) VALUES ").arg(names);
    sql.reserve(sql.size() + count * (values.size() + 1) + 32);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        sql += values;
    }
    sql += QStringLiteral(" ON CONFLICT DO NOTHING");
    return sql;
}

// The instrument's id, the instrument added when it is new. Two sessions adding the
// same new instrument: the second waits for the first and then finds its row.
bool InstrumentId(HistoryDatabase& history, const QString& name, qint64* id, HistoryStatus* status)
{
    QSqlQuery add(history.Db());
    if (!history.Prepare(add, QStringLiteral("INSERT INTO instruments (name) VALUES (?) ON CONFLICT DO NOTHING"),
                         status))
        return false;
    add.addBindValue(name);
    if (!history.Exec(add, status))
        return false;
    std::optional<qint64> found;
    if (!FindInstrument(history, name, &found, status))
        return false;
    if (!found) {
        *status = HistoryStatus::Fail(HistoryFault::Failed,
                                      QCoreApplication::translate("HistoryAdd", "история %1: прибор «%2» не добавлен")
                                          .arg(history.Location().Display(), name));
        return false;
    }
    *id = *found;
    return true;
}

bool StartAddition(HistoryDatabase& history, qint64 instrumentId, const QString& source, qint64* id,
                   HistoryStatus* status)
{
    QSqlQuery add(history.Db());
    add.setForwardOnly(true);
    if (!history.Prepare(add,
                         QStringLiteral("INSERT INTO additions (added_at, source, instrument_id, new_count, "
                                        "known_count) VALUES (?, ?, ?, 0, 0) RETURNING id"),
                         status))
        return false;
    add.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    add.addBindValue(source);
    add.addBindValue(instrumentId);
    if (!history.Exec(add, status))
        return false;
    if (!add.next()) {
        *status = history.Fault(add.lastError(), QCoreApplication::translate("HistoryAdd", "добавление"));
        return false;
    }
    *id = add.value(0).toLongLong();
    return true;
}

// Binds record number `record` of the statement.
void BindRecord(QSqlQuery& query, int record, const TableRow& row, const QByteArray* raw)
{
    const DateTimeKey key = KeyOfDateTime(row[0]);
    const QVariant noNumber(QMetaType::fromType<qint64>());
    // Qt binds a null string as NULL; an empty cell is an empty text here.
    const auto text = [](const QString& cell) { return cell.isNull() ? QStringLiteral("") : cell; };
    const auto bind = [&](RecordColumn column, const QVariant& value) {
        query.bindValue(record * kBoundPerRecord + column, value);
    };
    bind(DateTimeColumn, text(row[0]));
    bind(TsColumn, key.time ? QVariant(*key.time) : noNumber);
    bind(SortKeyColumn, key.order ? QVariant(*key.order) : noNumber);
    bind(ConcentrationColumn, text(StoredConcentration(row[1])));
    bind(SubstanceColumn, text(row[2]));
    bind(RawColumn, raw && !raw->isEmpty() ? QVariant(*raw) : QVariant(QMetaType::fromType<QByteArray>()));
}

bool InsertRecords(HistoryDatabase& history, qint64 instrumentId, qint64 additionId, const HistoryBatch& batch,
                   qint64* fresh, HistoryStatus* status)
{
    const int rowsPerStatement = RowsPerStatement(history.Kind());
    const qsizetype total = qsizetype(batch.rows.size());
    const bool withRaw = batch.raw.size() == batch.rows.size();
    QSqlQuery full(history.Db());
    bool fullPrepared = false;
    for (qsizetype start = 0; start < total; start += rowsPerStatement) {
        const int count = int(std::min<qsizetype>(rowsPerStatement, total - start));
        QSqlQuery partial(history.Db());
        QSqlQuery* query = &full;
        if (count < rowsPerStatement) {
            query = &partial;
            if (!history.Prepare(partial, InsertRecordsSql(count, instrumentId, additionId), status))
                return false;
        } else if (!fullPrepared) {
            if (!history.Prepare(full, InsertRecordsSql(rowsPerStatement, instrumentId, additionId), status))
                return false;
            fullPrepared = true;
        }
        for (int i = 0; i < count; ++i) {
            const qsizetype r = start + i;
            BindRecord(*query, i, batch.rows[size_t(r)], withRaw ? &batch.raw[size_t(r)] : nullptr);
        }
        if (!history.Exec(*query, status))
            return false;
        *fresh += std::max(0, query->numRowsAffected());
    }
    return true;
}

bool FinishAddition(HistoryDatabase& history, qint64 instrumentId, qint64 additionId, const AdditionCounts& counts,
                    HistoryStatus* status)
{
    QSqlQuery addition(history.Db());
    if (!history.Prepare(addition, QStringLiteral("UPDATE additions SET new_count = ?, known_count = ? WHERE id = ?"),
                         status))
        return false;
    addition.addBindValue(counts.fresh);
    addition.addBindValue(counts.known);
    addition.addBindValue(additionId);
    if (!history.Exec(addition, status))
        return false;
    QSqlQuery instrument(history.Db());
    if (!history.Prepare(instrument,
                         QStringLiteral("UPDATE instruments SET record_count = record_count + ? WHERE id = ?"), status))
        return false;
    instrument.addBindValue(counts.fresh);
    instrument.addBindValue(instrumentId);
    return history.Exec(instrument, status);
}

}  // namespace

HistoryBatch BatchOfTable(const TableRows& table, const std::vector<QByteArray>& raw)
{
    HistoryBatch batch;
    if (table.empty())
        return batch;
    const bool withRaw = !raw.empty() && raw.size() + 1 == table.size();
    batch.rows.reserve(table.size());
    if (withRaw)
        batch.raw.reserve(table.size());
    // Takes a row when it is a record; false when it is none.
    auto take = [&](const TableRow& row) {
        if (BlankRow(row))
            return false;
        if (!KeyOfDateTime(row[0]).order) {
            ++batch.notRecords;
            return false;
        }
        batch.rows.push_back(row);
        return true;
    };
    if (table[0] != HeaderRow())
        take(table[0]);
    // Raw bytes belong to archives, whose row 0 is always the header row.
    const bool aligned = withRaw && batch.rows.empty();
    for (size_t r = 1; r < table.size(); ++r) {
        if (take(table[r]) && aligned)
            batch.raw.push_back(raw[r - 1]);
    }
    if (!aligned)
        batch.raw.clear();
    return batch;
}

HistoryStatus AddToHistory(HistoryDatabase& history, const QString& instrument, const QString& source,
                           const HistoryBatch& batch, AdditionCounts* counts)
{
    *counts = AdditionCounts();
    HistoryStatus status = CheckHistoryNames(instrument, batch);
    if (!status.Ok() || !history.BeginWrite(&status))
        return status;
    qint64 instrumentId = 0;
    qint64 additionId = 0;
    AdditionCounts done;
    if (!InstrumentId(history, instrument, &instrumentId, &status)
        || !StartAddition(history, instrumentId, source, &additionId, &status)
        || !InsertRecords(history, instrumentId, additionId, batch, &done.fresh, &status)) {
        history.Rollback();
        return status;
    }
    done.known = qint64(batch.rows.size()) - done.fresh;
    done.notRecords = batch.notRecords;
    if (!FinishAddition(history, instrumentId, additionId, done, &status)) {
        history.Rollback();
        return status;
    }
    if (!history.Commit(&status))
        return status;
    *counts = done;
    return status;
}

QString DownloadSource(const QString& port, int baud)
{
    return QStringLiteral("порт %1, %2 бод").arg(port, QString::number(baud));
}

QString FileSource(const QString& path) { return QStringLiteral("файл ") + QFileInfo(path).absoluteFilePath(); }
