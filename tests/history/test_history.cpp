// The history store against a real database: a SQLite file, or a throwaway PostgreSQL
// server (GA_HISTORY_BACKEND). The same cases run against both: downloads of a ring
// that has wrapped, re-adding, the filters, the schema, and the faults a shared or
// damaged store meets.
#include "common/ArchiveFacts.h"
#include "common/DateTimeText.h"
#include "common/DecimalNumber.h"
#include "decode/ArchiveLines.h"
#include "decode/LineDecoder.h"
#include "history/HistoryAdd.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryKeys.h"
#include "history/HistoryQuery.h"
#include "history/HistorySchema.h"
#include "tests/support/FileDigest.h"
#include "tests/support/HistoryBackend.h"
#include "tests/support/RingArchive.h"

#include <QElapsedTimer>
#include <QtTest>

#include <thread>

namespace {

// The batch a complete download of the ring leaves after written records.
HistoryBatch RingDownload(int written)
{
    std::vector<QByteArray> raw;
    const DecodedLines decoded = DecodeLines(LinesOfImage(RingImage(written)), true, SystemDecimalPoint(), &raw);
    return BatchOfTable(decoded.rows, raw);
}

// A table as a file would give it: rows of texts.
HistoryBatch Rows(const TableRows& rows) { return {rows, {}}; }

}  // namespace

class TestHistory : public QObject {
    Q_OBJECT

    HistoryBackend backend_;
    QString address_;         // the current case's history, made at first use
    QString filtersAddress_;  // the filter cases share one

    const QString& Address()
    {
        if (address_.isEmpty())
            address_ = backend_.NewHistory();
        return address_;
    }

    HistoryLocation Location()
    {
        QString error;
        const auto location = ParseHistoryLocation(Address(), &error);
        if (!location)
            qFatal("bad address %s: %s", qPrintable(address_), qPrintable(error));
        return *location;
    }

    std::unique_ptr<HistoryDatabase> Open(HistoryDatabase::Access access, HistoryStatus* status = nullptr)
    {
        HistoryStatus own;
        auto history = OpenHistoryDatabase(Location(), access, status ? status : &own);
        if (!history && !status)
            qWarning("open failed: %s", qPrintable(own.message));
        return history;
    }

    AdditionCounts Add(const QString& instrument, const HistoryBatch& batch,
                       const QString& source = QStringLiteral("тест"))
    {
        AdditionCounts counts{-1, -1};
        const auto history = Open(HistoryDatabase::Access::ReadWrite);
        if (!history)
            return counts;
        const HistoryStatus status = AddToHistory(*history, instrument, source, batch, &counts);
        if (!status.Ok())
            qWarning("addition failed: %s", qPrintable(status.message));
        return counts;
    }

    TableRows Query(const RecordFilter& filter, QChar point = u'.')
    {
        TableRows rows;
        const auto history = Open(HistoryDatabase::Access::ReadOnly);
        if (!history)
            return rows;
        const HistoryStatus status = QueryRecords(*history, filter, point, &rows);
        if (!status.Ok())
            qWarning("query failed: %s", qPrintable(status.message));
        return rows;
    }

    QString Read(const QString& sql)
    {
        QString out;
        if (!backend_.Read(Address(), sql, &out))
            qWarning("reader failed: %s", qPrintable(out));
        return out;
    }

    // Another process holding the history's write lock (SQLite) or the records table
    // (PostgreSQL) for seconds; started once the lock is held.
    bool HoldLock(QProcess& holder, int seconds) { return backend_.HoldLock(holder, Address(), seconds); }

    static void EndHolder(QProcess& holder)
    {
        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished(10000);
        }
    }

    // The rows of the schema-1 fixture (tests/history/fixtures/history-v1.sqlite) as
    // schema 1 holds them: id, instrument, date-time, ts, sort_key, concentration,
    // substance, raw bytes, addition.
    static QStringList Version1Records()
    {
        return {"1|1|01.03.2016 00:01:00|20160301000100|2016003001000001000|12.5|ацетон||1",
                "2|1|01.03.2016 00:02:00|20160301000200|2016003001000002000|130.0 (Порог 1)|ацетон||1",
                "3|1|01.03.2016 00:03:00|20160301000300|2016003001000003000|Отказ|толуол||1",
                "4|1|45.13.2016 63:00:00||2016013045063000000|7.0|ацетон||1",
                "5|1|01.03.2016 00:04:00|20160301000400|2016003001000004000|3.5 (Порог 2)|толуол||1",
                "6|1|1.3.2016 0:01:00|20160301000100|2016003001000001000|12.5|ацетон||2",
                "7|1|1.3.2016 0:05:00|20160301000500|2016003001000005000|14.0|ацетон||2",
                "8|2|01.03.2016 00:01:00|20160301000100|2016003001000001000|12.5|ацетон|7D00000100013300|3",
                "9|2|01.03.2016 00:02:00|20160301000200|2016003001000002000|130 (Порог 1)|бензин|1405400200013301|3",
                "10|2|02.03.2016 12:10:30|20160302121030|2016003002012010030|5|бензол|32009E0A0C023300|3"};
    }

    // The current case's history as schema 1 left it: SQLite, a copy of the file that
    // program made; PostgreSQL, the same rows in that version's tables, made here.
    void MakeVersion1()
    {
        if (!backend_.IsPostgres()) {
            QVERIFY(QFile::copy(QFINDTESTDATA("fixtures/history-v1.sqlite"), Address()));
            QFile(Address()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            return;
        }
        const QStringList instruments{"1|А|7", "2|Б|3"};
        const QStringList additions{"1|1|5|0", "2|1|2|1", "3|2|3|0"};
        // Schema 1's tables as that program made them on PostgreSQL.
        QString sql = QStringLiteral(
            "CREATE TABLE schema_version (version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL);"
            "CREATE TABLE instruments (id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
            "name TEXT NOT NULL UNIQUE, record_count BIGINT NOT NULL DEFAULT 0);"
            "CREATE TABLE additions (id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
            "added_at TEXT NOT NULL, source TEXT NOT NULL, instrument_id BIGINT NOT NULL REFERENCES instruments "
            "(id), new_count BIGINT NOT NULL, known_count BIGINT NOT NULL);"
            "CREATE TABLE records (id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
            "instrument_id BIGINT NOT NULL REFERENCES instruments (id), date_time TEXT NOT NULL, ts BIGINT, "
            "sort_key BIGINT, concentration TEXT NOT NULL, substance TEXT NOT NULL, raw BYTEA, "
            "addition_id BIGINT NOT NULL REFERENCES additions (id), "
            "CONSTRAINT records_once UNIQUE (instrument_id, date_time, substance, concentration));"
            "CREATE INDEX records_by_time ON records (instrument_id, ts);"
            "CREATE INDEX additions_by_instrument ON additions (instrument_id);"
            "INSERT INTO schema_version VALUES (1, '2026-12-18T04:51:17Z');");
        for (const QString& line : instruments) {
            const QStringList f = line.split(QLatin1Char('|'));
            sql += QStringLiteral("INSERT INTO instruments VALUES (%1, '%2', %3);").arg(f[0], f[1], f[2]);
        }
        for (const QString& line : additions) {
            const QStringList f = line.split(QLatin1Char('|'));
            sql += QStringLiteral("INSERT INTO additions VALUES (%1, 'then', 'файл', %2, %3, %4);")
                       .arg(f[0], f[1], f[2], f[3]);
        }
        for (const QString& line : Version1Records()) {
            const QStringList f = line.split(QLatin1Char('|'));
            sql += QStringLiteral("INSERT INTO records VALUES (%1, %2, '%3', %4, %5, '%6', '%7', %8, %9);")
                       .arg(f[0], f[1], f[2], f[3].isEmpty() ? QStringLiteral("NULL") : f[3], f[4], f[5], f[6],
                            f[7].isEmpty() ? QStringLiteral("NULL") : QStringLiteral("decode('%1', 'hex')").arg(f[7]),
                            f[8]);
        }
        // The identities go on from the rows given, as they would have.
        for (const char* table : {"instruments", "additions", "records"})
            sql += QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'id'), (SELECT max(id) FROM %1));")
                       .arg(QLatin1String(table));
        QString out;
        QVERIFY2(backend_.Read(Address(), sql, &out), qPrintable(out));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(backend_.Init(&error), qPrintable(error));
        qInfo("history backend: %s", qPrintable(backend_.Name()));
    }

    void init() { address_.clear(); }

    // Two downloads of a ring that has wrapped between them: the history holds the
    // union, in time order, each record once, with its 8 bytes.
    void wrappedRingDownloadsMerge()
    {
        const AdditionCounts first = Add(QStringLiteral("АНТ-1"), RingDownload(10000));
        QCOMPARE(first.fresh, 8191);
        QCOMPARE(first.known, 0);
        const AdditionCounts second = Add(QStringLiteral("АНТ-1"), RingDownload(14000));
        QCOMPARE(second.fresh, 4000);
        QCOMPARE(second.known, 4191);

        const TableRows rows = Query({});
        QCOMPARE(rows.size(), size_t(14000 - 1809));
        for (int k = 1809; k < 14000; ++k) {
            if (rows[size_t(k - 1809)] != RingRow(k, u'.'))
                QFAIL(qPrintable(QStringLiteral("record %1 out of place: %2").arg(k).arg(rows[size_t(k - 1809)][0])));
        }
        // The stored bytes are the instrument's, read back by another reader.
        QCOMPARE(Read(QStringLiteral("SELECT count(*) FROM records WHERE raw IS NOT NULL")), QStringLiteral("12191"));
        for (int k : {1809, 9999, 10000, 13999}) {
            QCOMPARE(Read(QStringLiteral("SELECT %1 FROM records WHERE t = %2 AND date_text IS NULL")
                              .arg(backend_.HexOf(QStringLiteral("raw")))
                              .arg(*ReadCalendarTime(RingRow(k, u'.')[0]))),
                     QString::fromLatin1(RingRecord(k).toHex().toUpper()));
        }
        // A download before the ring first filled has empty slots: they are no records.
        QCOMPARE(Add(QStringLiteral("АНТ-2"), RingDownload(3000)).fresh, 3000);
    }

    void sameInputTwiceAddsNothing()
    {
        const HistoryBatch batch = RingDownload(9000);
        QCOMPARE(Add(QStringLiteral("П"), batch).fresh, 8191);
        const AdditionCounts again = Add(QStringLiteral("П"), batch);
        QCOMPARE(again.fresh, 0);
        QCOMPARE(again.known, 8191);
        // The same rows as a table (no bytes) are the same records.
        TableRows table{HeaderRow()};
        table.insert(table.end(), batch.rows.begin(), batch.rows.end());
        QCOMPARE(Add(QStringLiteral("П"), BatchOfTable(table)).known, 8191);
        // Another instrument's records are its own.
        QCOMPARE(Add(QStringLiteral("Другой"), batch).fresh, 8191);
        QCOMPARE(Read(QStringLiteral("SELECT count(*) FROM records")), QStringLiteral("16382"));
        QCOMPARE(Read(QStringLiteral("SELECT count(*) FROM additions")), QStringLiteral("4"));
    }

    // A record is its texts; the decimal separator of the machine that wrote them is not
    // part of it, and a row that comes twice in one batch is a repeat the second time.
    // Records of one second come in the order of their substances, then their texts.
    void separatorAndMarksMakeTheRecord()
    {
        const TableRows rows = {
            {"01.02.2015 10:00:00", "12,3 (Порог 1)", "толуол"},
            {"01.02.2015 10:00:00", "12.3 (Порог 1)", "толуол"},  // the same record from a C-locale machine
            {"01.02.2015 10:00:00", "12,3 (Порог 2)", "толуол"},  // another mark: another record
            {"01.02.2015 10:00:00", "12,3", "толуол"},
            {"01.02.2015 10:00:00", "Отказ", "толуол"},
            {"01.02.2015 10:00:00", "12,3", "ацетон"},
            {"01.02.2015 10:00:00", "12,3", "ацетон"},
            {"01.02.2015 10:00:00", "", ""},  // an empty cell is a text like any other
        };
        const AdditionCounts counts = Add(QStringLiteral("П"), Rows(rows));
        QCOMPARE(counts.fresh, 6);
        QCOMPARE(counts.known, 0);
        QCOMPARE(counts.repeats, 2);
        QCOMPARE(counts.notRecords, 0);
        QStringList comma;
        for (const TableRow& row : Query({}, u','))
            comma.append(row[1] + QLatin1Char('/') + row[2]);
        QCOMPARE(comma,
                 QStringList({"/", "12,3/ацетон", "12,3/толуол", "12,3 (Порог 1)/толуол", "12,3 (Порог 2)/толуол",
                              "Отказ/толуол"}));
        QCOMPARE(Query({}, u'.')[3][1], QStringLiteral("12.3 (Порог 1)"));
    }

    // A date-time is keyed as a time: its spellings are one record, the first stored
    // keeps its text. Records equal within one source are repeats, not known records.
    void spellingsAndRepeats_data()
    {
        QTest::addColumn<QStringList>("first");    // rows "date-time|concentration|substance"
        QTest::addColumn<QStringList>("second");   // added after first
        QTest::addColumn<QString>("firstCounts");  // "new/known/repeats"
        QTest::addColumn<QString>("secondCounts");
        QTest::addColumn<QStringList>("stored");  // the date-time texts the history gives back

        QTest::newRow("a re-saved spreadsheet's spelling")
            << QStringList{"01.03.2016 00:01:00|1|А", "01.03.2016 10:00:00|2|А"}
            << QStringList{"1.3.2016 0:01:00|1|А", "1.3.2016 10:0:0|2|А"} << "2/0/0"
            << "0/2/0" << QStringList{"01.03.2016 00:01:00", "01.03.2016 10:00:00"};
        QTest::newRow("the first spelling stays")
            << QStringList{"1.3.2016 0:01:00|1|А"} << QStringList{"01.03.2016 00:01:00|1|А"} << "1/0/0"
            << "0/1/0" << QStringList{"1.3.2016 0:01:00"};
        QTest::newRow("a stopped clock") << QStringList{"01.03.2016 00:01:00|1|А", "01.03.2016 00:01:00|1|А",
                                                        "01.03.2016 00:01:00|2|А", "01.03.2016 00:01:00|1|А",
                                                        "01.03.2016 00:01:00|2|А"}
                                         << QStringList{"01.03.2016 00:01:00|1|А"} << "2/0/3"
                                         << "0/1/0" << QStringList{"01.03.2016 00:01:00", "01.03.2016 00:01:00"};
        QTest::newRow("two spellings in one source")
            << QStringList{"01.03.2016 00:01:00|1|А", "1.3.2016 0:1:0|1|А"} << QStringList{} << "1/0/1"
            << "0/0/0" << QStringList{"01.03.2016 00:01:00"};
        QTest::newRow("off the calendar: the text is the key")
            << QStringList{"45.13.2016 63:00:00|1|А", "45.13.2016 63:00:00|1|А"}
            << QStringList{"45.13.2016 63:00:00|1|А", "45.13.2016 63:0:0|1|А"} << "1/0/1"
            << "1/1/0" << QStringList{"45.13.2016 63:00:00", "45.13.2016 63:0:0"};
    }
    void spellingsAndRepeats()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QString, firstCounts);
        QFETCH(QString, secondCounts);
        QFETCH(QStringList, stored);
        const auto rows = [](const QStringList& lines) {
            TableRows table;
            for (const QString& line : lines) {
                const QStringList cells = line.split(QLatin1Char('|'));
                table.push_back({cells[0], cells[1], cells[2]});
            }
            return table;
        };
        const auto text = [](const AdditionCounts& c) {
            return QStringLiteral("%1/%2/%3").arg(c.fresh).arg(c.known).arg(c.repeats);
        };
        QCOMPARE(text(Add(QStringLiteral("П"), Rows(rows(first)))), firstCounts);
        QCOMPARE(text(Add(QStringLiteral("П"), Rows(rows(second)))), secondCounts);
        QStringList got;
        for (const TableRow& row : Query({}))
            got.append(row[0]);
        QCOMPARE(got, stored);
        // The addition's own record keeps its repeats.
        const auto history = Open(HistoryDatabase::Access::ReadOnly);
        std::vector<AdditionSummary> additions;
        QVERIFY(history && ListAdditions(*history, &additions).Ok());
        QCOMPARE(QStringLiteral("%1/%2/%3").arg(additions[0].fresh).arg(additions[0].known).arg(additions[0].repeats),
                 firstCounts);
    }

    // What of a table is a record: not the header row, not a blank row, not a row
    // without a date-time; a date-time off the calendar is one.
    void batchOfTable()
    {
        const TableRows table = {
            {"Date", "Concentration", "Component"},  // another program's header
            {"", "", ""},
            {"01.02.2015 10:00:00", "1", "толуол"},
            {"45.02.2015 10:00:00", "2", "толуол"},
            {"01.02.2015", "3", "толуол"},
            {"2015-02-01 10:00:00", "4", "толуол"},
            {"1.2.2015 1:2:3", "5", "толуол"},  // unpadded fields: a hand-edited file's record
        };
        const HistoryBatch batch = BatchOfTable(table);
        QCOMPARE(batch.rows.size(), size_t(3));
        QCOMPARE(batch.notRecords, 3);
        QVERIFY(batch.raw.empty());
        const AdditionCounts counts = Add(QStringLiteral("П"), batch);
        QCOMPARE(counts.fresh, 3);
        QCOMPARE(counts.notRecords, 3);
        // An archive's rows keep their bytes, empty slots and all.
        std::vector<QByteArray> raw;
        const DecodedLines decoded = DecodeLines(LinesOfImage(RingImage(100)), true, u',', &raw);
        const HistoryBatch archive = BatchOfTable(decoded.rows, raw);
        QCOMPARE(archive.rows.size(), size_t(100));
        QCOMPARE(archive.raw.size(), size_t(100));
        QCOMPARE(archive.raw[42], RingRecord(42));
    }

    void filters_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<QString>("substance");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("expected");  // concentration texts, in order

        QTest::newRow("one instrument") << "A"
                                        << ""
                                        << ""
                                        << "" << QStringList{"1", "2", "3", "4.5 (Порог 1)", "7", "5", "6"};
        QTest::newRow("all instruments") << ""
                                         << ""
                                         << ""
                                         << "" << QStringList{"1", "9", "2", "3", "4.5 (Порог 1)", "7", "5", "6"};
        QTest::newRow("one day by dates") << "A"
                                          << ""
                                          << "2015-03-01"
                                          << "2015-03-01" << QStringList{"1", "2"};
        QTest::newRow("bounds are inclusive") << "A"
                                              << ""
                                              << "2015-03-01 23:59:59"
                                              << "2015-03-02 00:00:00" << QStringList{"2", "3"};
        QTest::newRow("dotted bounds") << "A"
                                       << ""
                                       << "01.03.2015"
                                       << "02.03.2015 11:59:59" << QStringList{"1", "2", "3"};
        QTest::newRow("from only") << "A"
                                   << ""
                                   << "2015-03-02"
                                   << "" << QStringList{"3", "4.5 (Порог 1)"};
        QTest::newRow("to only") << "A"
                                 << ""
                                 << ""
                                 << "2015-03-01" << QStringList{"1", "2"};
        QTest::newRow("substance") << "A"
                                   << "ацетон"
                                   << ""
                                   << "" << QStringList{"2"};
        QTest::newRow("substance with off-calendar") << "A"
                                                     << "бензол"
                                                     << ""
                                                     << "" << QStringList{"7"};
        QTest::newRow("substance and range") << "A"
                                             << "толуол"
                                             << "2015-03-02"
                                             << "2015-03-03" << QStringList{"3", "4.5 (Порог 1)"};
        QTest::newRow("range of all instruments") << ""
                                                  << ""
                                                  << "2015-03-01 12:00:00"
                                                  << "2015-03-01 23:59:59" << QStringList{"9", "2"};
        QTest::newRow("unknown instrument") << "C"
                                            << ""
                                            << ""
                                            << "" << QStringList{};
        QTest::newRow("empty range") << "A"
                                     << ""
                                     << "2015-03-02"
                                     << "2015-03-01" << QStringList{};
    }

    void filters()
    {
        QFETCH(QString, instrument);
        QFETCH(QString, substance);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, expected);
        // Added out of order: the order comes from the query.
        const TableRows a = {
            {"45.03.2015 10:00:00", "5", "толуол"},  // day 45
            {"02.03.2015 12:00:00", "4,5 (Порог 1)", "толуол"},
            {"01.13.2015 10:00:00", "6", "толуол"},  // month 13
            {"01.03.2015 23:59:59", "2", "ацетон"},
            {"01.03.2015 00:00:00", "1", "толуол"},
            {"28.02.2015 63:00:00", "7", "бензол"},  // hour 63
            {"02.03.2015 00:00:00", "3", "толуол"},
        };
        if (filtersAddress_.isEmpty()) {
            address_ = filtersAddress_ = backend_.NewHistory();
            Add(QStringLiteral("A"), Rows(a));
            Add(QStringLiteral("B"), Rows({{"01.03.2015 12:00:00", "9", "толуол"}}));
        }
        address_ = filtersAddress_;

        RecordFilter filter;
        if (!instrument.isEmpty())
            filter.instrument = instrument;
        if (!substance.isEmpty())
            filter.substance = substance;
        if (!from.isEmpty())
            filter.from = CalendarKeyOf(*ReadTimeBound(from, BoundEnd::Start));
        if (!to.isEmpty())
            filter.to = CalendarKeyOf(*ReadTimeBound(to, BoundEnd::End));
        QStringList got;
        for (const TableRow& row : Query(filter))
            got.append(row[1]);
        QCOMPARE(got, expected);
    }

    void additionsAndInstrumentsListed()
    {
        Add(QStringLiteral("A"),
            Rows({{"01.03.2015 00:00:00", "1", "толуол"},
                  {"45.03.2015 00:00:00", "2", "толуол"},
                  {"02.03.2015 12:00:00", "3", "толуол"}}),
            FileSource(QStringLiteral("/data/a.tx1")));
        Add(QStringLiteral("A"), Rows({{"01.03.2015 00:00:00", "1", "толуол"}, {"28.02.2015 23:00:00", "4", "толуол"}}),
            DownloadSource(QStringLiteral("COM3"), 115200));
        const auto history = Open(HistoryDatabase::Access::ReadOnly);
        QVERIFY(history);
        std::vector<AdditionSummary> additions;
        QVERIFY(ListAdditions(*history, &additions).Ok());
        QCOMPARE(additions.size(), size_t(2));
        QCOMPARE(additions[0].source, QStringLiteral("файл /data/a.tx1"));
        QCOMPARE(additions[0].instrument, QStringLiteral("A"));
        QCOMPARE(additions[0].fresh, 3);
        QCOMPARE(additions[0].known, 0);
        QCOMPARE(additions[1].source, QStringLiteral("порт COM3, 115200 бод"));
        QCOMPARE(additions[1].fresh, 1);
        QCOMPARE(additions[1].known, 1);
        const QDateTime when = QDateTime::fromString(additions[1].addedAt, Qt::ISODate);
        QVERIFY2(qAbs(when.secsTo(QDateTime::currentDateTimeUtc())) < 120, qPrintable(additions[1].addedAt));
        std::vector<InstrumentSummary> instruments;
        QVERIFY(ListInstruments(*history, &instruments).Ok());
        QCOMPARE(instruments.size(), size_t(1));
        QCOMPARE(instruments[0].records, 4);
        QCOMPARE(instruments[0].offCalendar, 1);
        QCOMPARE(instruments[0].first, QStringLiteral("28.02.2015 23:00:00"));
        QCOMPARE(instruments[0].last, QStringLiteral("02.03.2015 12:00:00"));
    }

    void emptyHistoryReadsAsEmpty()
    {
        // Reading a history that was never written creates nothing.
        const auto history = Open(HistoryDatabase::Access::ReadOnly);
        QVERIFY(history);
        TableRows rows;
        QVERIFY(QueryRecords(*history, {}, u'.', &rows).Ok());
        QVERIFY(rows.empty());
        if (!backend_.IsPostgres())
            QVERIFY(!QFile::exists(Address()));
    }

    void schemaVersionedAndIndexed()
    {
        Add(QStringLiteral("A"), RingDownload(100));
        QCOMPARE(
            Read(QStringLiteral("SELECT string_agg(CAST(version AS TEXT), ',') FROM (SELECT version FROM "
                                "schema_version ORDER BY version) v")
                     .replace(QStringLiteral("string_agg"),
                              backend_.IsPostgres() ? QStringLiteral("string_agg") : QStringLiteral("group_concat"))),
            QStringLiteral("1,2"));
        // Opening again migrates nothing.
        Add(QStringLiteral("A"), RingDownload(200));
        QCOMPARE(Read(QStringLiteral("SELECT count(*) FROM schema_version")), QStringLiteral("2"));
        if (backend_.IsPostgres()) {
            QVERIFY(Read(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = 'records_key'"))
                        .startsWith(QLatin1String("CREATE UNIQUE INDEX records_key ON public.records USING btree "
                                                  "(instrument_id, t, substance_id, concentration")));
            // Texts of the key in the order of their bytes, as in SQLite, whatever the
            // database's own collation.
            QCOMPARE(Read(QStringLiteral("SELECT collation_name FROM information_schema.columns WHERE table_name = "
                                         "'records' AND column_name = 'concentration'")),
                     QStringLiteral("C"));
        } else {
            // The records are their own key, and the time query of one instrument walks it.
            QVERIFY(Read(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'records'"))
                        .endsWith(QLatin1String("WITHOUT ROWID")));
            const QString plan = Read(QStringLiteral(
                "EXPLAIN QUERY PLAN SELECT t, date_text, concentration, substance_id FROM records WHERE "
                "instrument_id = 1 AND t >= 1425168000 AND t <= 1425254399 ORDER BY t, substance_id, concentration"));
            QVERIFY2(plan.contains(QLatin1String("USING PRIMARY KEY")), qPrintable(plan));
            QVERIFY2(!plan.contains(QLatin1String("TEMP B-TREE")), qPrintable(plan));
        }
    }

    // A history of schema 1: read as it is without a write, upgraded by the first
    // writer, every record checked. SQLite: the committed file that program made;
    // PostgreSQL: the same rows in that version's tables, made here.
    void upgradeFromVersion1()
    {
        MakeVersion1();
        const QStringList instruments{"1|А|7", "2|Б|3"};
        const QString recordsSql =
            QStringLiteral("SELECT id, instrument_id, date_time, ts, sort_key, concentration, substance, %1, "
                           "addition_id FROM records ORDER BY id")
                .arg(backend_.HexOf(QStringLiteral("raw")));
        QCOMPARE(Read(recordsSql).split(QLatin1Char('\n')), Version1Records());
        QCOMPARE(Read(QStringLiteral("SELECT id, name, record_count FROM instruments ORDER BY id")).split(u'\n'),
                 instruments);

        // Read as it is: both spellings still two records, nothing written.
        const QByteArray digest = backend_.IsPostgres() ? QByteArray() : FileDigest(Address());
        {
            const auto history = Open(HistoryDatabase::Access::ReadOnly);
            QVERIFY(history);
            RecordFilter filter;
            filter.instrument = QStringLiteral("А");
            QStringList got;
            TableRows rows;
            QVERIFY(QueryRecords(*history, filter, u',', &rows).Ok());
            for (const TableRow& row : rows)
                got.append(row[0] + u'|' + row[1] + u'|' + row[2]);
            QCOMPARE(got,
                     QStringList({"01.03.2016 00:01:00|12,5|ацетон", "1.3.2016 0:01:00|12,5|ацетон",
                                  "01.03.2016 00:02:00|130,0 (Порог 1)|ацетон", "01.03.2016 00:03:00|Отказ|толуол",
                                  "01.03.2016 00:04:00|3,5 (Порог 2)|толуол", "1.3.2016 0:05:00|14,0|ацетон",
                                  "45.13.2016 63:00:00|7,0|ацетон"}));
            std::vector<InstrumentSummary> listed;
            QVERIFY(ListInstruments(*history, &listed).Ok());
            QCOMPARE(listed.size(), size_t(2));
            QCOMPARE(listed[0].records, 7);
            QCOMPARE(listed[0].offCalendar, 1);
            QCOMPARE(listed[0].last, QStringLiteral("1.3.2016 0:05:00"));
        }
        QCOMPARE(Read(QStringLiteral("SELECT max(version) FROM schema_version")), QStringLiteral("1"));
        if (!backend_.IsPostgres())
            QCOMPARE(FileDigest(Address()), digest);

        // The first writer upgrades, then adds.
        const AdditionCounts counts =
            Add(QStringLiteral("Б"),
                Rows({{"03.03.2016 00:00:00", "1", "бензол"}, {"01.03.2016 00:01:00", "12.5", "ацетон"}}));
        QCOMPARE(counts.fresh, 1);
        QCOMPARE(counts.known, 1);
        QCOMPARE(Read(QStringLiteral("SELECT max(version) FROM schema_version")), QStringLiteral("2"));
        const auto t = [](const char* text) { return QString::number(*ReadCalendarTime(QString::fromUtf8(text))); };
        QCOMPARE(Read(QStringLiteral("SELECT r.instrument_id, r.t, r.date_text, s.name, r.concentration, %1, "
                                     "r.addition_id FROM records r JOIN substances s ON s.id = r.substance_id "
                                     "ORDER BY r.instrument_id, r.t")
                          .arg(backend_.HexOf(QStringLiteral("r.raw"))))
                     .split(u'\n'),
                 QStringList({"1|" + t("01.03.2016 00:01:00") + "||ацетон|12.5||1",
                              "1|" + t("01.03.2016 00:02:00") + "||ацетон|130.0 (Порог 1)||1",
                              "1|" + t("01.03.2016 00:03:00") + "||толуол|Отказ||1",
                              "1|" + t("01.03.2016 00:04:00") + "||толуол|3.5 (Порог 2)||1",
                              "1|" + t("01.03.2016 00:05:00") + "|1.3.2016 0:05:00|ацетон|14.0||2",
                              "2|" + t("01.03.2016 00:01:00") + "||ацетон|12.5|7D00000100013300|3",
                              "2|" + t("01.03.2016 00:02:00") + "||бензин|130 (Порог 1)|1405400200013301|3",
                              "2|" + t("02.03.2016 12:10:30") + "||бензол|5|32009E0A0C023300|3",
                              "2|" + t("03.03.2016 00:00:00") + "||бензол|1||4"}));
        QCOMPARE(Read(QStringLiteral("SELECT o.instrument_id, o.date_time, o.sort_key, s.name, o.concentration, "
                                     "o.addition_id FROM records_off_calendar o JOIN substances s ON s.id = "
                                     "o.substance_id")),
                 QStringLiteral("1|45.13.2016 63:00:00|2016013045063000000|ацетон|7.0|1"));
        QCOMPARE(Read(QStringLiteral("SELECT id, name, record_count FROM instruments ORDER BY id")).split(u'\n'),
                 QStringList({"1|А|6", "2|Б|4"}));
        QCOMPARE(Read(QStringLiteral("SELECT id, new_count, known_count, repeat_count FROM additions ORDER BY id"))
                     .split(u'\n'),
                 QStringList({"1|5|0|0", "2|2|1|0", "3|3|0|0", "4|1|1|0"}));
        // A program of schema 1 that still has it open fails loudly on its next addition.
        QString out;
        QVERIFY(!backend_.Read(Address(),
                               QStringLiteral("INSERT INTO records (instrument_id, date_time, ts, sort_key, "
                                              "concentration, substance, raw, addition_id) VALUES (1, "
                                              "'01.03.2016 00:09:00', 20160301000900, 0, '1', 'ацетон', NULL, 1)"),
                               &out));
        QVERIFY2(out.contains(QLatin1String("date_time")), qPrintable(out));
    }

    // Two programs finding the same old history at once: one upgrades it, the other
    // waits and finds the work done; both additions are whole.
    void twoUpgradesAtOnce()
    {
        MakeVersion1();
        const HistoryLocation location = Location();
        HistoryStatus statuses[2];
        AdditionCounts counts[2];
        std::vector<std::thread> writers;
        for (int w = 0; w < 2; ++w) {
            writers.emplace_back([&, w] {
                const auto history = OpenHistoryDatabase(location, HistoryDatabase::Access::ReadWrite, &statuses[w]);
                if (history)
                    statuses[w] = AddToHistory(*history, QStringLiteral("В"), QStringLiteral("t"),
                                               Rows({{"05.03.2016 00:00:00", QString::number(w), "CO"}}), &counts[w]);
            });
        }
        for (std::thread& writer : writers)
            writer.join();
        for (int w = 0; w < 2; ++w) {
            QVERIFY2(statuses[w].Ok(), qPrintable(statuses[w].message));
            QCOMPARE(counts[w].fresh, 1);
        }
        QCOMPARE(Read(QStringLiteral("SELECT count(*) FROM schema_version")), QStringLiteral("2"));
        QCOMPARE(Read(QStringLiteral("SELECT name, record_count FROM instruments ORDER BY id")).split(u'\n'),
                 QStringList({"А|6", "Б|3", "В|2"}));
    }

    // A PostgreSQL database shared with other programs: ?schema=NAME keeps the
    // history's tables in a schema of their own, made by the first writer.
    void ownSchemaOnServer()
    {
        if (!backend_.IsPostgres())
            QSKIP("a PostgreSQL address's option");
        QString out;
        QVERIFY2(backend_.Read(Address(), QStringLiteral("CREATE TABLE records (x INTEGER)"), &out), qPrintable(out));
        const QString shared = address_;
        address_ = shared + QStringLiteral("?schema=gas_history");
        QVERIFY(Query({}).empty());  // reading makes nothing
        QCOMPARE(Read(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = 'gas_history'")),
                 QStringLiteral("0"));
        QCOMPARE(Add(QStringLiteral("A"), RingDownload(10)).fresh, 10);
        QCOMPARE(Query({}).size(), size_t(10));
        QCOMPARE(Read(QStringLiteral("SELECT count(*) FROM gas_history.records")), QStringLiteral("10"));
        QCOMPARE(Read(QStringLiteral("SELECT string_agg(tablename, ',' ORDER BY tablename) FROM pg_tables "
                                     "WHERE schemaname = 'public'")),
                 QStringLiteral("records"));
        address_ = shared;
    }

    void newerOrForeignDatabaseLeftAlone_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("newer schema") << "INSERT INTO schema_version (version, applied_at) VALUES (99, 'later')";
        QTest::newRow("another program's tables") << "CREATE TABLE readings (x INTEGER)";
    }
    void newerOrForeignDatabaseLeftAlone()
    {
        QFETCH(QString, setup);
        if (setup.startsWith(QLatin1String("INSERT")))
            QCOMPARE(Add(QStringLiteral("A"), RingDownload(10)).fresh, 10);
        QString out;
        QVERIFY2(backend_.Read(Address(), setup, &out), qPrintable(out));
        if (backend_.IsPostgres() && setup.startsWith(QLatin1String("CREATE"))) {
            // A database shared with another program: the history's tables go beside its.
            QVERIFY(Open(HistoryDatabase::Access::ReadOnly));
            QVERIFY(Query({}).empty());
            QCOMPARE(Add(QStringLiteral("A"), RingDownload(10)).fresh, 10);
            QCOMPARE(Read(QStringLiteral("SELECT count(*) FROM readings")), QStringLiteral("0"));
            QCOMPARE(Query({}).size(), size_t(10));
            return;
        }
        const QString tablesBefore =
            Read(backend_.IsPostgres() ? QStringLiteral("SELECT string_agg(tablename, ',' ORDER BY tablename) "
                                                        "FROM pg_tables WHERE schemaname = 'public'")
                                       : QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM "
                                                        "sqlite_master ORDER BY name)"));
        for (const auto access : {HistoryDatabase::Access::ReadWrite, HistoryDatabase::Access::ReadOnly}) {
            HistoryStatus status;
            QVERIFY(!Open(access, &status));
            QCOMPARE(status.fault, HistoryFault::NotAHistory);
            // A newer history names the version it needs and the versions this one reads.
            if (setup.startsWith(QLatin1String("INSERT"))) {
                QVERIFY2(status.message.contains(QStringLiteral("схему 99")), qPrintable(status.message));
                QVERIFY2(status.message.contains(QStringLiteral("до %1").arg(kHistorySchemaVersion)),
                         qPrintable(status.message));
            }
        }
        QCOMPARE(Read(backend_.IsPostgres() ? QStringLiteral("SELECT string_agg(tablename, ',' ORDER BY tablename) "
                                                             "FROM pg_tables WHERE schemaname = 'public'")
                                            : QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM "
                                                             "sqlite_master ORDER BY name)")),
                 tablesBefore);
    }

    // Another process holds the write lock: the addition waits for it; held longer
    // than the wait, the addition reports it and adds nothing.
    void writeLockWaitsThenReports_data()
    {
        QTest::addColumn<int>("holdSeconds");
        QTest::addColumn<bool>("added");
        QTest::newRow("released in time") << 2 << true;
        QTest::newRow("held too long") << 60 << false;
    }
    void writeLockWaitsThenReports()
    {
        QFETCH(int, holdSeconds);
        QFETCH(bool, added);
        QCOMPARE(Add(QStringLiteral("A"), RingDownload(10)).fresh, 10);  // the history exists
        QProcess holder;
        QVERIFY(HoldLock(holder, holdSeconds));
        QElapsedTimer clock;
        clock.start();
        const auto history = Open(HistoryDatabase::Access::ReadWrite);
        QVERIFY(history);
        AdditionCounts counts;
        const HistoryStatus status =
            AddToHistory(*history, QStringLiteral("A"), QStringLiteral("t"), RingDownload(50), &counts);
        const qint64 waited = clock.elapsed();
        EndHolder(holder);
        if (added) {
            QVERIFY2(status.Ok(), qPrintable(status.message));
            QCOMPARE(counts.fresh, 40);
            QVERIFY2(waited >= 1000, qPrintable(QString::number(waited)));
        } else {
            QCOMPARE(status.fault, HistoryFault::Busy);
            QVERIFY2(waited >= HistoryDatabase::kLockWaitMs - 500 && waited < 30000,
                     qPrintable(QString::number(waited)));
            QVERIFY2(status.message.contains(QStringLiteral("занята")), qPrintable(status.message));
            QCOMPARE(Read(QStringLiteral("SELECT count(*) FROM records")), QStringLiteral("10"));
            QCOMPARE(Read(QStringLiteral("SELECT count(*) FROM additions")), QStringLiteral("1"));
        }
    }

    // A file that is not a history database, or a damaged one: the reason, and the
    // file exactly as it was.
    void notADatabaseOrDamaged_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("fault");
        QTest::newRow("random bytes") << "random" << int(HistoryFault::NotADatabase);
        QTest::newRow("a table file") << "tx1" << int(HistoryFault::NotADatabase);
        QTest::newRow("damaged pages") << "damaged" << int(HistoryFault::Damaged);
        QTest::newRow("cut short") << "truncated" << int(HistoryFault::Damaged);
    }
    void notADatabaseOrDamaged()
    {
        if (backend_.IsPostgres())
            QSKIP("files are SQLite's");
        QFETCH(QString, kind);
        QFETCH(int, fault);
        if (kind == QLatin1String("damaged") || kind == QLatin1String("truncated")) {
            QCOMPARE(Add(QStringLiteral("A"), RingDownload(20000)).fresh, 8191);
            QFile file(Address());
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 size = file.size();
            if (kind == QLatin1String("damaged")) {
                // Page 1 (the header and the list of tables) stays; every other page is garbage.
                QVERIFY(file.seek(4096));
                file.write(QByteArray(size - 4096, char(0x5A)));
            } else {
                file.resize(size / 3);
            }
        } else {
            QFile file(Address());
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("random")) {
                QByteArray bytes(65536, '\0');
                for (char& b : bytes)
                    b = char(QRandomGenerator::global()->bounded(256));
                file.write(bytes);
            } else {
                file.write("\xc4\xe0\xf2\xe0,\xca\xee\xed\xf6\xe5\xed\xf2\xf0\xe0\xf6\xe8\xff,"
                           "\xca\xee\xec\xef\xee\xed\xe5\xed\xf2\r\n"
                           "\"01.03.2015 10:00:00\",1,\xf2\xee\xeb\xf3\xee\xeb\r\n");
            }
        }
        const QByteArray before = FileDigest(Address());
        const auto dirBefore = QDir(QFileInfo(Address()).absolutePath()).entryList(QDir::Files);

        HistoryStatus status;
        if (auto history = Open(HistoryDatabase::Access::ReadWrite, &status)) {
            AdditionCounts counts;
            status = AddToHistory(*history, QStringLiteral("A"), QStringLiteral("t"), RingDownload(30000), &counts);
        }
        QCOMPARE(int(status.fault), fault);
        QVERIFY2(status.message.contains(Address()), qPrintable(status.message));
        HistoryStatus readStatus;
        if (auto history = Open(HistoryDatabase::Access::ReadOnly, &readStatus)) {
            TableRows rows;
            readStatus = QueryRecords(*history, {}, u'.', &rows);
        }
        QCOMPARE(int(readStatus.fault), fault);
        QCOMPARE(FileDigest(Address()), before);
        QCOMPARE(QDir(QFileInfo(Address()).absolutePath()).entryList(QDir::Files), dirBefore);
    }

    // The server goes away while an addition waits on it: the reason, nothing added.
    void serverGoesAway()
    {
        if (!backend_.IsPostgres())
            QSKIP("a server of PostgreSQL's");
        QCOMPARE(Add(QStringLiteral("A"), RingDownload(10)).fresh, 10);
        QProcess holder;
        QVERIFY(HoldLock(holder, 60));
        HistoryStatus status;
        const HistoryLocation location = Location();
        std::thread adder([&] {
            HistoryStatus s;
            if (auto history = OpenHistoryDatabase(location, HistoryDatabase::Access::ReadWrite, &s)) {
                AdditionCounts counts;
                s = AddToHistory(*history, QStringLiteral("A"), QStringLiteral("t"), RingDownload(50), &counts);
            }
            status = s;
        });
        QTest::qWait(1500);
        backend_.Server().Halt();
        adder.join();
        EndHolder(holder);
        QCOMPARE(status.fault, HistoryFault::ConnectionLost);
        QVERIFY(!status.message.contains(PgServer::Password()));
        QString error;
        QVERIFY2(backend_.Server().Resume(&error), qPrintable(error));
        QCOMPARE(Read(QStringLiteral("SELECT count(*) FROM records")), QStringLiteral("10"));
    }

    // No server at the address: said at once, and the password is never in the words.
    void unreachableServerMasksPassword()
    {
        if (!backend_.IsPostgres())
            QSKIP("a server of PostgreSQL's");
        QString error;
        const auto location =
            ParseHistoryLocation(QStringLiteral("postgresql://u:%1@127.0.0.1:1/x")
                                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(PgServer::Password()))),
                                 &error);
        QVERIFY2(location, qPrintable(error));
        QCOMPARE(location->password, PgServer::Password());
        QElapsedTimer clock;
        clock.start();
        HistoryStatus status;
        QVERIFY(!OpenHistoryDatabase(*location, HistoryDatabase::Access::ReadWrite, &status));
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(status.fault, HistoryFault::CannotOpen);
        QVERIFY2(!status.message.contains(QLatin1String("s3cr")), qPrintable(status.message));
        QVERIFY2(status.message.contains(QLatin1String("postgresql://u:***@127.0.0.1:1/x")),
                 qPrintable(status.message));
        // A wrong password is refused by the server, and not shown either.
        QString wrong = backend_.Server().Url(QStringLiteral("postgres"));
        wrong.replace(QString::fromLatin1(QUrl::toPercentEncoding(PgServer::Password())), QStringLiteral("wrong%40pw"));
        const auto refused = ParseHistoryLocation(wrong, &error);
        QVERIFY(refused);
        QVERIFY(!OpenHistoryDatabase(*refused, HistoryDatabase::Access::ReadWrite, &status));
        QCOMPARE(status.fault, HistoryFault::CannotOpen);
        QVERIFY2(!status.message.contains(QLatin1String("wrong")), qPrintable(status.message));
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
