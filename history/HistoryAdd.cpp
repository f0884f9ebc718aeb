/*
 * Turns a table into a batch of records and stores that batch in the history database as one
 * addition. BatchOfTable sifts the rows; AddToHistory checks the names and then runs AddOnce,
 * again after a pause when the database was busy. Each attempt is one transaction: it finds the
 * instrument's id, inserts an addition with zero counts to get its id, inserts the records under
 * that id, and last writes the real counts. A failure in any of these steps rolls the attempt
 * back, so a retry starts from the beginning.
 */
#include "history/HistoryAdd.h"

#include "common/ArchiveFacts.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryKeys.h"
#include "history/HistoryNames.h"
#include "history/RecordInsert.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

namespace {

bool BlankRow(const TableRow& row) { return row.IsEmpty(0) && row.IsEmpty(1) && row.IsEmpty(2); }

// A transaction that lost to another session (a deadlock, a lock held too long, SQLite
// busy) is tried again this many times in all, after a pause that doubles each time.
constexpr int kAttempts = 4;
constexpr int kFirstPauseMs = 100;

// The counts start at zero because they are known only after InsertRecords, which itself needs the
// id that RETURNING hands back here. FinishAddition fills them in within the same transaction.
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

// Only fresh records raise the instrument's record_count; known and repeated ones were not stored
// again. The update adds to the current value, so it must run once per committed addition.
bool FinishAddition(HistoryDatabase& history, qint64 instrumentId, qint64 additionId, const AdditionCounts& counts,
                    HistoryStatus* status)
{
    QSqlQuery addition(history.Db());
    if (!history.Prepare(addition,
                         QStringLiteral("UPDATE additions SET new_count = ?, known_count = ?, repeat_count = ? "
                                        "WHERE id = ?"),
                         status))
        return false;
    addition.addBindValue(counts.fresh);
    addition.addBindValue(counts.known);
    addition.addBindValue(counts.repeats);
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
    // Raw entries are used only when there is exactly one per row after row 0: a table of 5 rows
    // needs 4 entries. With any other number the batch goes on without raw bytes.
    const bool withRaw = !raw.empty() && raw.size() + 1 == table.size();
    batch.rows.reserve(table.size());
    if (withRaw)
        batch.raw.reserve(table.size());
    // Takes a row when it is a record; false when it is none.
    auto take = [&](const TableRow& row) {
        // Tested before the date-time, so that a blank row is passed over without raising
        // notRecords.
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
    // Row r pairs with raw[r - 1], and its bytes are kept only if the row is taken, so batch.raw
    // stays in step with batch.rows when rows are left out.
    for (size_t r = 1; r < table.size(); ++r) {
        if (take(table[r]) && aligned)
            batch.raw.push_back(raw[r - 1]);
    }
    if (!aligned)
        batch.raw.clear();
    return batch;
}

namespace {

HistoryStatus AddOnce(HistoryDatabase& history, const QString& instrument, const QString& source,
                      const HistoryBatch& batch, AdditionCounts* counts)
{
    HistoryStatus status;
    if (!history.BeginWrite(&status))
        return status;
    qint64 instrumentId = 0;
    qint64 additionId = 0;
    // Local to the attempt, so nothing gathered in a rolled-back transaction is carried into the
    // next one.
    SubstanceIds substances;
    InsertCounts inserted;
    // The order matters: each call uses the ids set by those before it, and || stops at the first
    // failure with status already filled.
    if (!IdOfName(history, "instruments", instrument, &instrumentId, &status)
        || !StartAddition(history, instrumentId, source, &additionId, &status)
        || !InsertRecords(history, instrumentId, additionId, batch.rows, batch.raw, &substances, &inserted, &status)) {
        history.Rollback();
        return status;
    }
    AdditionCounts done;
    done.fresh = inserted.fresh;
    done.known = inserted.known;
    done.repeats = inserted.repeats;
    done.notRecords = batch.notRecords;
    if (!FinishAddition(history, instrumentId, additionId, done, &status)) {
        history.Rollback();
        return status;
    }
    // The caller's counts are set only once the commit succeeds; until then they keep the zeros
    // from AddToHistory.
    if (history.Commit(&status))
        *counts = done;
    return status;
}

}  // namespace

HistoryStatus AddToHistory(HistoryDatabase& history, const QString& instrument, const QString& source,
                           const HistoryBatch& batch, AdditionCounts* counts)
{
    *counts = AdditionCounts();
    HistoryStatus status = CheckHistoryNames(instrument, batch);
    if (!status.Ok())
        return status;
    for (int attempt = 1;; ++attempt) {
        status = AddOnce(history, instrument, source, batch, counts);
        // Success and every fault but Busy return at once; a Busy on the last attempt is handed to
        // the caller.
        if (status.fault != HistoryFault::Busy || attempt == kAttempts)
            return status;
        // Sessions that met at once do not meet again at once: the pause is drawn.
        const int pause = kFirstPauseMs << (attempt - 1);
        // The calling thread sleeps 100 to 199 ms after the first attempt, 200 to 399 after the
        // second and 400 to 799 after the third.
        QThread::msleep(unsigned(pause + QRandomGenerator::global()->bounded(pause)));
    }
}

QString RepeatsText(const AdditionCounts& counts)
{
    if (counts.repeats == 0)
        return {};
    return QCoreApplication::translate("HistoryAdd", ", повторов в источнике %1").arg(counts.repeats);
}

QString DownloadSource(const QString& port, int baud)
{
    // The two-argument form of arg fills both places in one pass, so a "%2" inside the port name
    // would stay as text.
    return QStringLiteral("порт %1, %2 бод").arg(port, QString::number(baud));
}

QString FileSource(const QString& path) { return QStringLiteral("файл ") + QFileInfo(path).absoluteFilePath(); }
