// History speed on SQLite: adding a full download (8,191 records) to a new history and
// to one of a million records; exporting one instrument's year (500,000 records) to a
// .tx1 file; a one-day query of one instrument in a history of 10,000,000 records.
// The large histories are built once (in SQL, about a minute) and kept under
// build/bench-data for later runs.
#include "common/ArchiveFacts.h"
#include "common/DateTimeText.h"
#include "decode/ArchiveLines.h"
#include "history/HistoryAdd.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryKeys.h"
#include "history/HistoryQuery.h"
#include "history/HistorySchema.h"
#include "tablefile/TableFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// The large history: 20 instruments, each with a year (2016) of 500,000 records.
constexpr int kInstruments = 20;
// Over the 366 days of 2016 this is a record every 63.2 seconds, or about 1,366 a day, which is
// the size to expect from the one-day query.
constexpr qint64 kPerInstrument = 500000;
// A file already under this name is used without looking inside, so a change to the generated data
// shows only under a new name or once the file is deleted.
const QString kBigName = QStringLiteral("history-10M-v2.sqlite");

void Print(const char* what, double figure, const char* unit, double goal, const QString& more = {})
{
    // The first letter of the unit picks the decimals: "s" gets three, "ms" and "B" get one. A
    // ratio of 1 or less meets the goal.
    std::printf("%-46s %9.*f %-2s  goal <= %g %s  ratio %.2f  %s\n", what, unit[0] == 's' ? 3 : 1, figure, unit, goal,
                unit, figure / goal, qPrintable(more));
    // Flushed so that each figure shows at once, even through a pipe, while the slow steps after
    // it run.
    std::fflush(stdout);
}

// Sorts its own copy, so the caller's runs stay in the order they were made. Needs at least one
// value; of five it takes the third smallest.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

HistoryLocation Sqlite(const QString& path)
{
    QString error;
    return *ParseHistoryLocation(path, &error);
}

// Creates the history's schema through the program, then fills it in SQL: records
// evenly spread over the year, each instrument's in time order, texts as a download
// gives them (the concentration stored with a point).
bool FillInSql(const QString& path, int instruments, qint64 perInstrument, qint64 firstSecond, double step)
{
    // The empty suffix is the database itself. The others are SQLite's side files: a stale journal
    // or log beside a new database could be applied to it.
    for (const char* leftover : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(leftover));
    HistoryStatus status;
    // Opened only to create the schema. The result is a temporary, gone before the second
    // connection below opens the same file.
    if (!OpenHistoryDatabase(Sqlite(path), HistoryDatabase::Access::ReadWrite, &status)) {
        std::fprintf(stderr, "%s\n", qPrintable(status.message));
        return false;
    }
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        QSqlQuery q(db);
        // After the first failure the remaining statements are skipped, COMMIT included, so a
        // partial fill is never committed and the function returns false.
        auto run = [&](const QString& sql) {
            if (ok && !q.exec(sql)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(60)), qPrintable(q.lastError().text()));
                ok = false;
            }
        };
        // Does not wait for the disk. A crash could spoil the file, but main renames it to its
        // final name only after a complete fill.
        run(QStringLiteral("PRAGMA synchronous = OFF"));
        // A negative size is in KiB, so this allows about 1 GB of page cache.
        run(QStringLiteral("PRAGMA cache_size = -1000000"));
        run(QStringLiteral("BEGIN"));
        run(QStringLiteral("INSERT INTO substances (id, name) VALUES (1, 'толуол'), (2, 'ацетон'), (3, 'пары ДТ'), "
                           "(4, 'бензин'), (5, 'дихлорэтан')"));
        for (int i = 1; i <= instruments && ok; ++i) {
            // The count is written directly because these records do not pass through
            // AddToHistory; it must match the number of records inserted below.
            run(QStringLiteral("INSERT INTO instruments (id, name, record_count) VALUES (%1, 'П-%1', %2)")
                    .arg(i)
                    .arg(perInstrument));
            // The addition takes the instrument's number as its own id, which is why the records
            // below use one value for both columns.
            run(QStringLiteral("INSERT INTO additions (id, added_at, source, instrument_id, new_count, known_count) "
                               "VALUES (%1, '2017-01-01T00:00:00Z', 'bench', %1, %2, 0)")
                    .arg(i)
                    .arg(perInstrument));
            // n counts k from 0 to perInstrument - 1, and t turns it into whole seconds, cutting
            // fractions: with a step of 63.2448, k = 2 falls 126 seconds after the start. For k =
            // 13 the substance is 1 + 13 % 5 = 4 and the text is "481.3 (Порог 1)", while every
            // 97th record from k = 0 gets the failure text instead. A step of at least one second
            // keeps the times of an instrument distinct.
            run(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k + 1 < %1), "
                               "t(k, s) AS (SELECT k, %2 + CAST(k * %3 AS INTEGER) FROM n) "
                               "INSERT INTO records (instrument_id, t, substance_id, concentration, date_text, raw, "
                               "addition_id) "
                               "SELECT %4, s, 1 + k % 5, "
                               "CASE WHEN k % 97 = 0 THEN 'Отказ' ELSE printf('%d.%d', (k * 37) % 6000, k % 10) || "
                               "CASE WHEN k % 13 = 0 THEN ' (Порог 1)' ELSE '' END END, "
                               "NULL, randomblob(8), %4 FROM t")
                    .arg(perInstrument)
                    .arg(firstSecond)
                    .arg(step, 0, 'f', 6)
                    .arg(i));
        }
        run(QStringLiteral("COMMIT"));
    }
    // Has to come after the inner block: while db or the query is alive, Qt regards the connection
    // as still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

qint64 Year2016() { return QDateTime(QDate(2016, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch(); }

// A download of a ring: 8,191 records one a minute from start, as rows with their bytes.
HistoryBatch Download(const QDateTime& start, int offset)
{
    // The loop writes 8,191 × 8 = 65,528 bytes; whatever lies beyond them stays 0xFF.
    QByteArray image(archive::kSize, char(0xFF));
    for (int k = 0; k < 8191; ++k) {
        const int n = offset + k;  // the record's place in the instrument's life
        const QDateTime when = start.addSecs(qint64(n) * 60);
        const QDate d = when.date();
        const QTime t = when.time();
        // Runs through 0 to 17, changing every 300 records. Seconds, minutes and hours need at
        // most six bits, so the code goes two bits at a time into the top of those three bytes.
        // Record 4000 has code 13, binary 001101: 1 goes with the seconds, 3 with the minutes, 0
        // with the hours. Its tenths are 148000 % 6000 = 4000, stored low byte first as A0 0F.
        const int code = (n / 300) % 18;
        const int tenths = (n * 37) % 6000;
        const char r[8] = {char(tenths & 0xFF),
                           char(tenths >> 8),
                           char(t.second() | ((code & 3) << 6)),
                           char(t.minute() | (((code >> 2) & 3) << 6)),
                           char(t.hour() | (((code >> 4) & 3) << 6)),
                           char(d.day()),
                           char(((d.year() - 2013) << 4) | d.month()),
                           char(n % 13 == 0 ? 1 : 0)};
        // The slot wraps as in a ring: with offset 4000, records 8191 to 12190 land in slots 0 to
        // 3999. Any 8,191 consecutive records fill each slot exactly once.
        image.replace((n % 8191) * 8, 8, QByteArray(r, 8));
    }
    std::vector<QByteArray> raw;
    const DecodedLines decoded = DecodeLines(LinesOfImage(image), true, u'.', &raw);
    return BatchOfTable(decoded.rows, raw);
}

// Processor time of this process: the machine may be shared, and the wall clock then
// also counts the time other programs hold the processors.
double CpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Set by TimedAddition only on success, so after a failure it still holds the previous addition's
// figure. Read it right after the call it belongs to.
double g_lastCpuMs = 0;

// Milliseconds to open the history and add the batch (what a download costs the history).
double TimedAddition(const QString& path, const HistoryBatch& batch, AdditionCounts* counts)
{
    QElapsedTimer clock;
    clock.start();
    const double cpu = CpuMs();
    HistoryStatus status;
    const auto history = OpenHistoryDatabase(Sqlite(path), HistoryDatabase::Access::ReadWrite, &status);
    // When opening fails, status keeps that error, so the one check below covers both opening and
    // adding.
    if (history)
        status = AddToHistory(*history, QStringLiteral("П-1"), QStringLiteral("bench"), batch, counts);
    if (!status.Ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(status.message));
        return -1;
    }
    g_lastCpuMs = CpuMs() - cpu;
    // Evaluated before history is destroyed, so closing the database is not in the time.
    return clock.nsecsElapsed() / 1e6;
}

bool CopyFile(const QString& from, const QString& to)
{
    // QFile::copy refuses to overwrite an existing file.
    QFile::remove(to);
    return QFile::copy(from, to);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const QString dataDir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bench-data"));
    QDir().mkpath(dataDir);

    // ---- Adding a full download ----
    const QDateTime start(QDate(2016, 3, 1), QTime(0, 0), Qt::UTC);
    // Both batches are built and decoded here, ahead of the runs, so the timings hold only the
    // database work.
    const HistoryBatch first = Download(start, 0);
    const HistoryBatch overlapping = Download(start, 4000);  // 4,191 records known, 4,000 new
    std::vector<double> intoNew, intoMillion, cpuNew, cpuMillion;
    AdditionCounts counts;
    for (int run = 0; run < 5; ++run) {
        const QString path = temp.filePath(QStringLiteral("new-%1.sqlite").arg(run));
        intoNew.push_back(TimedAddition(path, first, &counts));
        cpuNew.push_back(g_lastCpuMs);
        // The count is checked as well as the time, so a run that stored too few records cannot
        // pass as a fast one.
        if (intoNew.back() < 0 || counts.fresh != 8191)
            return 1;
    }
    Print("add a download (8,191) to a new history", Median(intoNew), "ms", 100,
          QStringLiteral("(median of 5; processor %1 ms; %2 new)").arg(Median(cpuNew), 0, 'f', 1).arg(counts.fresh));

    const QString million = dataDir + QStringLiteral("/history-1M-v3.sqlite");
    // Built under a .part name and renamed when complete, so a file with the final name is a
    // finished one and an interrupted build starts over.
    if (!QFile::exists(million)) {
        // A million minutes from here end in late April 2015, before the downloads of March 2016,
        // so none of these records coincides with theirs.
        const qint64 from = QDateTime(QDate(2013, 6, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
        if (!FillInSql(million + QStringLiteral(".part"), 1, 1000000, from, 60.0)
            || !QFile::rename(million + QStringLiteral(".part"), million))
            return 1;
    }
    for (int run = 0; run < 5; ++run) {
        const QString path = temp.filePath(QStringLiteral("million-%1.sqlite").arg(run));
        // Each run works on its own copy, so the kept file stays at a million records and every
        // run starts from the same state.
        if (!CopyFile(million, path))
            return 1;
        // The result is not checked here: had this addition failed, the next one would find 8,191
        // new records instead of 4,000 and stop the benchmark.
        TimedAddition(path, first, &counts);  // the first download of the new days
        intoMillion.push_back(TimedAddition(path, overlapping, &counts));
        cpuMillion.push_back(g_lastCpuMs);
        QFile::remove(path);
        if (intoMillion.back() < 0 || counts.fresh != 4000) {
            std::fprintf(stderr, "unexpected: %lld new\n", static_cast<long long>(counts.fresh));
            return 1;
        }
    }
    Print("add a download to a history of 1,000,000", Median(intoMillion), "ms", 100,
          QStringLiteral("(median of 5; processor %1 ms; %2 new, %3 known)")
              .arg(Median(cpuMillion), 0, 'f', 1)
              .arg(counts.fresh)
              .arg(counts.known));

    // ---- The history of 10,000,000 records ----
    const QString big = dataDir + QLatin1Char('/') + kBigName;
    if (!QFile::exists(big)) {
        std::printf("building %s (once)...\n", qPrintable(QDir::cleanPath(big)));
        std::fflush(stdout);
        QElapsedTimer clock;
        clock.start();
        if (!FillInSql(big + QStringLiteral(".part"), kInstruments, kPerInstrument, Year2016(),
                       366.0 * 86400 / kPerInstrument)
            || !QFile::rename(big + QStringLiteral(".part"), big))
            return 1;
        std::printf("built in %.0f s, %.0f MB\n", clock.elapsed() / 1000.0, QFile(big).size() / 1e6);
    }
    // The whole file is divided by the number of records, so indexes and the other tables are part
    // of each record's share.
    Print("size of a record in SQLite", double(QFile(big).size()) / (kInstruments * kPerInstrument), "B", 64,
          QStringLiteral("(%1 MB for %2 records)")
              .arg(QFile(big).size() / 1e6, 0, 'f', 0)
              .arg(kInstruments * kPerInstrument));

    // ---- Export one instrument's year ----
    std::vector<double> exports, queries, exportCpu;
    qsizetype exported = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        // Started before opening, so the query figure includes the opening, and the export figure
        // includes both as well as writing the file.
        clock.start();
        const double cpu = CpuMs();
        HistoryStatus status;
        const auto history = OpenHistoryDatabase(Sqlite(big), HistoryDatabase::Access::ReadOnly, &status);
        TableRows rows{HeaderRow()};
        RecordFilter filter;
        filter.instrument = QStringLiteral("П-7");
        filter.from = CalendarKeyOf(*ReadTimeBound(u"2016-01-01", BoundEnd::Start));
        filter.to = CalendarKeyOf(*ReadTimeBound(u"2016-12-31", BoundEnd::End));
        if (history)
            status = QueryRecords(*history, filter, u',', &rows);
        queries.push_back(clock.nsecsElapsed() / 1e9);
        QString error;
        if (!status.Ok() || !WriteTableFile(temp.filePath(QStringLiteral("year.tx1")), rows, &error)) {
            std::fprintf(stderr, "%s%s\n", qPrintable(status.message), qPrintable(error));
            return 1;
        }
        exports.push_back(clock.nsecsElapsed() / 1e9);
        exportCpu.push_back((CpuMs() - cpu) / 1e3);
        // The header row put in before the query is not a record.
        exported = qsizetype(rows.size()) - 1;
    }
    Print("export one instrument's year to .tx1", Median(exports), "s", 1,
          QStringLiteral("(median of 3, first %1 s; processor %2 s; %3 records; the query alone %4 s)")
              .arg(exports[0], 0, 'f', 2)
              .arg(Median(exportCpu), 0, 'f', 2)
              .arg(exported)
              .arg(Median(queries), 0, 'f', 2));

    // ---- One day out of 10,000,000 ----
    HistoryStatus status;
    const auto history = OpenHistoryDatabase(Sqlite(big), HistoryDatabase::Access::ReadOnly, &status);
    if (!history)
        return 1;
    // A fixed seed, so every start of the benchmark asks for the same days and instruments.
    QRandomGenerator random(2016);
    std::vector<double> days;
    qsizetype dayRows = 0;
    for (int run = 0; run < 25; ++run) {
        // 2016 is a leap year: offsets 0 to 365 reach from 1 January to 31 December.
        const QDate day = QDate(2016, 1, 1).addDays(random.bounded(366));
        RecordFilter filter;
        filter.instrument = QStringLiteral("П-%1").arg(1 + random.bounded(kInstruments));
        filter.from = CalendarKeyOf(*ReadTimeBound(day.toString(Qt::ISODate), BoundEnd::Start));
        filter.to = CalendarKeyOf(*ReadTimeBound(day.toString(Qt::ISODate), BoundEnd::End));
        // No header row here, so the size is the record count. The history is opened once above
        // and the filter is ready, so only the query is timed.
        TableRows rows;
        QElapsedTimer clock;
        clock.start();
        status = QueryRecords(*history, filter, u',', &rows);
        days.push_back(clock.nsecsElapsed() / 1e6);
        if (!status.Ok())
            return 1;
        dayRows = qsizetype(rows.size());
    }
    Print("one day of one instrument out of 10,000,000", Median(days), "ms", 50,
          QStringLiteral("(median of 25 random days, slowest %1 ms; %2 records a day)")
              .arg(*std::max_element(days.begin(), days.end()), 0, 'f', 1)
              .arg(dayRows));
    return 0;
}
