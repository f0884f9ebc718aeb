/*
 * Moves the rows of records_v1 into the current tables by way of InsertRecords. Rows are read in
 * id order, a chunk at a time, and gathered into a Run while instrument and addition stay the
 * same; Store hands a finished run over and empties it. The run and the substance ids outlive a
 * chunk, so a run may cross from one chunk into the next. The old table is dropped last, once the
 * runs are stored and the counts renewed.
 */
#include "history/SchemaUpgrade.h"

#include "history/HistoryDatabase.h"
#include "history/RecordInsert.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Records read at a time: a history of millions is copied in bounded memory.
constexpr int kChunk = 20000;

// The rows of one addition of one instrument, as they came in id order.
struct Run {
    qint64 instrument = -1;
    qint64 addition = -1;
    TableRows rows;
    std::vector<QByteArray> raw;
};

bool Store(HistoryDatabase& history, Run* run, SubstanceIds* substances, HistoryStatus* status)
{
    if (run->rows.empty())
        return true;
    // The tallies are not needed: the record counts are taken from the tables after the copy.
    InsertCounts ignored;
    const bool ok =
        InsertRecords(history, run->instrument, run->addition, run->rows, run->raw, substances, &ignored, status);
    run->rows.clear();
    run->raw.clear();
    return ok;
}

}  // namespace

bool CopyRecordsOfVersion1(HistoryDatabase& history, HistoryStatus* status)
{
    SubstanceIds substances;
    Run run;
    // The id of the last row read; the next query starts behind it. Starting at -1 lets an id of 0
    // in.
    qint64 after = -1;
    for (;;) {
        // A chunk is read whole before it is stored: a connection (PostgreSQL's) runs one
        // statement at a time.
        struct Row {
            qint64 instrument, addition;
            TableRow cells;
            QByteArray raw;
        };
        std::vector<Row> rows;
        {
            QSqlQuery chunk(history.Db());
            chunk.setForwardOnly(true);
            if (!history.Prepare(chunk,
                                 QStringLiteral("SELECT id, instrument_id, addition_id, date_time, concentration, "
                                                "substance, raw FROM records_v1 WHERE id > ? ORDER BY id LIMIT %1")
                                     .arg(kChunk),
                                 status))
                return false;
            chunk.addBindValue(after);
            if (!history.Exec(chunk, status))
                return false;
            while (chunk.next()) {
                after = chunk.value(0).toLongLong();
                rows.push_back({chunk.value(1).toLongLong(),
                                chunk.value(2).toLongLong(),
                                {chunk.value(3).toString(), chunk.value(4).toString(), chunk.value(5).toString()},
                                chunk.value(6).toByteArray()});
            }
            // next() returns false on an error as well as at the end. Unchecked, a broken read
            // would pass for a short last chunk, and the old table would be dropped with rows not
            // copied.
            if (chunk.lastError().isValid()) {
                *status = history.Fault(chunk.lastError(),
                                        QCoreApplication::translate("HistoryDatabase", "обновление схемы"));
                return false;
            }
        }
        for (Row& row : rows) {
            if (row.instrument != run.instrument || row.addition != run.addition) {
                if (!Store(history, &run, &substances, status))
                    return false;
                run.instrument = row.instrument;
                run.addition = row.addition;
            }
            run.rows.push_back(std::move(row.cells));
            run.raw.push_back(std::move(row.raw));
        }
        // 45000 rows come as 20000, 20000 and 5000, and the short chunk ends the loop; 40000 take
        // a third, empty read.
        if (rows.size() < size_t(kChunk))
            break;
    }
    // The last run has no following row to close it.
    if (!Store(history, &run, &substances, status))
        return false;
    return history.Exec(QStringLiteral("UPDATE instruments SET record_count = "
                                       "(SELECT COUNT(*) FROM records r WHERE r.instrument_id = instruments.id) + "
                                       "(SELECT COUNT(*) FROM records_off_calendar o "
                                       "WHERE o.instrument_id = instruments.id)"),
                        status)
        && history.Exec(QStringLiteral("DROP TABLE records_v1"), status);
}
