// gasarchive-cli history and the download's history options, run as a user runs them,
// against a SQLite file or a throwaway PostgreSQL server (GA_HISTORY_BACKEND). What
// the command stores is read back with an independent reader; what it writes with
// Python's csv module.
#include "common/ArchiveFacts.h"
#include "common/DecimalNumber.h"
#include "decode/ArchiveLines.h"
#include "decode/LineDecoder.h"
#include "tablefile/TableFile.h"
#include "tests/support/FileDigest.h"
#include "tests/support/HistoryBackend.h"
#include "tests/support/RingArchive.h"
#include "tests/support/SignalProcess.h"
#include "tests/support/SimProcess.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>

namespace {

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

QString CliPath() { return qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli"); }

TableRow RingRow(int k) { return RingRow(k, SystemDecimalPoint()); }

// The table rows of ring records first..last-1, header row first.
TableRows RingTable(int first, int last)
{
    TableRows rows{HeaderRow()};
    for (int k = first; k < last; ++k)
        rows.push_back(RingRow(k));
    return rows;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The CSV's rows as Python's csv module reads them, cells joined by "|".
QStringList CsvRows(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                 "    for row in csv.reader(f):\n"
                                 "        sys.stdout.buffer.write(('|'.join(row) + '\\n').encode('utf-8'))\n"),
                  path});
    python.waitForFinished(60000);
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList Joined(const TableRows& rows)
{
    QStringList lines;
    for (const TableRow& row : rows)
        lines.append(row[0] + QLatin1Char('|') + row[1] + QLatin1Char('|') + row[2]);
    return lines;
}

}  // namespace

class TestHistoryCli : public QObject {
    Q_OBJECT

    HistoryBackend backend_;
    QTemporaryDir dir_;
    QString settings_;

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GASARCHIVE_SETTINGS"), settings_);
        // The messages compared here are the English ones.
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        return env;
    }

    void Start(QProcess& cli, const QStringList& args) const
    {
        cli.setProcessEnvironment(Environment());
        cli.start(CliPath(), args);
    }

    CliRun Run(const QStringList& args, int timeoutMs = 120000) const
    {
        QProcess cli;
        Start(cli, args);
        CliRun run;
        if (!cli.waitForFinished(timeoutMs)) {
            cli.kill();
            cli.waitForFinished();
            return run;
        }
        run.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
        run.out = cli.readAllStandardOutput();
        run.err = QString::fromUtf8(cli.readAllStandardError());
        return run;
    }

    QString Read(const QString& address, const QString& sql) const
    {
        QString out;
        if (!backend_.Read(address, sql, &out))
            qWarning("reader failed: %s", qPrintable(out));
        return out;
    }

    void WriteSettings(const QByteArray& text) const { WriteBytes(settings_, text); }

    QString File(const QString& name) const { return dir_.filePath(name); }

    // Whether an addition to the history at db is under way: SQLite's write-ahead log
    // holds its pages, or PostgreSQL has a session inserting records.
    bool Writing(const QString& db) const
    {
        if (!backend_.IsPostgres())
            return QFileInfo(db + QStringLiteral("-wal")).size() > 0;
        QString out;
        return backend_.Read(db,
                             QStringLiteral("SELECT count(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                                            "WHERE c.relname = 'records' AND l.mode = 'RowExclusiveLock'"),
                             &out)
            && out != QLatin1String("0");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QFile::exists(CliPath()));
        QString error;
        QVERIFY2(backend_.Init(&error), qPrintable(error));
        settings_ = File(QStringLiteral("settings.ini"));
        // Every input kind a user keeps: an image, a text of lines, a .tx1 and a .csv,
        // of a ring at different moments, overlapping.
        QVERIFY(WriteBytes(File("ring10000.bin"), RingImage(10000)));
        QVERIFY(
            WriteBytes(File("ring14000.txt"), LinesOfImage(RingImage(14000)).join(QStringLiteral("\r\n")).toLatin1()));
        QVERIFY2(WriteTableFile(File("ring12000.tx1"), RingTable(12000 - kRingSlots, 12000), &error),
                 qPrintable(error));
        QVERIFY2(WriteTableFile(File("ring16000.csv"), RingTable(16000 - kRingSlots, 16000), &error),
                 qPrintable(error));
    }

    void init() { WriteSettings("[type]\r\nulo=\xc0\xcd\xd2-3\r\n"); }  // "АНТ-3" in windows-1251

    void importListExport()
    {
        const QString db = backend_.NewHistory();
        CliRun run = Run({"history", "import", File("ring10000.bin"), File("ring14000.txt"), File("ring12000.tx1"),
                          File("ring16000.csv"), "--db", db});
        QCOMPARE(run.exitCode, 0);
        const QString out = QString::fromUtf8(run.out);
        QVERIFY2(out.contains(QStringLiteral("ring10000.bin: 8191 new, 0 already known (instrument АНТ-3)")),
                 qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("ring14000.txt: 4000 new, 4191 already known")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("ring12000.tx1: 0 new, 8191 already known")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("ring16000.csv: 2000 new, 6191 already known")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("total: 14191 new, 18573 already known")), qPrintable(out));
        // Records from an archive keep their bytes; those only ever seen in a table have none.
        QCOMPARE(Read(db, "SELECT count(*) FROM records WHERE raw IS NOT NULL"), QStringLiteral("12191"));

        // Again: nothing new.
        run = Run({"history", "import", File("ring12000.tx1"), "--db", db});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(QString::fromUtf8(run.out).contains(QStringLiteral("0 new, 8191 already known")));

        // The union, in time order, on standard output and as CSV.
        run = Run({"history", "export", "--db", db});
        QCOMPARE(run.exitCode, 0);
        const TableRows expected = RingTable(1809, 16000);
        QVERIFY(DecodeTx1(run.out) == expected);
        run = Run({"history", "export", "--instrument", QStringLiteral("АНТ-3"), "--out", File("all.csv"), "--db", db});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(CsvRows(File("all.csv")), Joined(expected));

        run = Run({"history", "list", "--db", db});
        QCOMPARE(run.exitCode, 0);
        const QString list = QString::fromUtf8(run.out);
        QVERIFY2(list.contains(QRegularExpression(QStringLiteral("АНТ-3 +14191 +%1 +%2 +0")
                                                      .arg(QRegularExpression::escape(RingRow(1809)[0]),
                                                           QRegularExpression::escape(RingRow(15999)[0])))),
                 qPrintable(list));
        QVERIFY2(list.contains(QRegularExpression(QStringLiteral("АНТ-3 +2000 +6191 +файл .*ring16000\\.csv"))),
                 qPrintable(list));
        QCOMPARE(list.count(QStringLiteral("файл ")), 5);
    }

    void exportFilters_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("first");  // ring records first..last-1 expected
        QTest::addColumn<int>("last");
        // Record k is at 25.02.2015 08:00 + k minutes: 960 records to the end of that day.
        QTest::newRow("one day") << QStringList{"--from", "2015-02-26", "--to", "2015-02-26"} << 960 << 2400;
        QTest::newRow("date-times, both ends in")
            << QStringList{"--from", "2015-02-25 08:10:00", "--to", "26.02.2015 00:00:00"} << 10 << 961;
        QTest::newRow("substance") << QStringList{"--substance", QStringLiteral("ацетон"), "--to", "2015-03-01"} << 0
                                   << 500;
        QTest::newRow("from only, dotted") << QStringList{"--from", "01.03.2015"} << 5280 << 8000;
        QTest::newRow("other instrument") << QStringList{"--instrument", "nobody"} << 0 << 0;
    }
    void exportFilters()
    {
        QFETCH(QStringList, args);
        QFETCH(int, first);
        QFETCH(int, last);
        static QString db;
        if (db.isEmpty()) {
            db = backend_.NewHistory();
            QCOMPARE(Run({"history", "import", File("ring8000.bin"), "--instrument", "A", "--db", db}).exitCode,
                     5);  // missing file
            QVERIFY(WriteBytes(File("ring8000.bin"), RingImage(8000)));
            QCOMPARE(Run({"history", "import", File("ring8000.bin"), "--instrument", "A", "--db", db}).exitCode, 0);
        }
        const CliRun run = Run(QStringList{"history", "export", "--db", db} + args);
        QCOMPARE(run.exitCode, 0);
        TableRows expected = RingTable(first, last);
        if (args.contains(QStringLiteral("--substance"))) {
            std::erase_if(expected,
                          [](const TableRow& row) { return row != HeaderRow() && row[2] != QStringLiteral("ацетон"); });
        }
        const TableRows got = DecodeTx1(run.out);
        QCOMPARE(got.size(), expected.size());
        QVERIFY(got == expected);
        if (args.contains(QStringLiteral("nobody")))
            QVERIFY2(run.err.contains(QStringLiteral("no instrument named \"nobody\"")), qPrintable(run.err));
    }

    // The analysis of an instrument's history is the analysis of the same records in a file.
    void statsFromHistory()
    {
        const QString db = backend_.NewHistory();
        QCOMPARE(
            Run({"history", "import", File("ring10000.bin"), File("ring14000.txt"), "--instrument", "S", "--db", db})
                .exitCode,
            0);
        QString error;
        QVERIFY2(WriteTableFile(File("union.tx1"), RingTable(1809, 14000), &error), qPrintable(error));
        for (const QStringList& filters :
             {QStringList{}, QStringList{"--substance", "ТОЛУОЛ", "--from", "2015-03-01"}}) {
            const CliRun fromFile = Run(QStringList{"stats", File("union.tx1"), "--json"} + filters);
            const CliRun fromHistory =
                Run(QStringList{"stats", "--history", "--instrument", "S", "--db", db, "--json"} + filters);
            QCOMPARE(fromFile.exitCode, 0);
            QCOMPARE(fromHistory.exitCode, 0);
            QVERIFY(fromFile.out.contains("\"readings\""));
            QCOMPARE(fromHistory.out, fromFile.out);
        }

        // With a second instrument and no --instrument, each instrument's substances
        // are analysed apart: S's figures are S's alone, not a merged time line.
        QVERIFY(WriteBytes(File("ring8000.bin"), RingImage(8000)));
        QCOMPARE(Run({"history", "import", File("ring8000.bin"), "--instrument", "T", "--db", db}).exitCode, 0);
        const auto substances = [](const QByteArray& json) {
            return QJsonDocument::fromJson(json).object().value("substances").toArray();
        };
        const QJsonArray own = substances(Run({"stats", "--history", "--instrument", "S", "--db", db, "--json"}).out);
        const QJsonArray both = substances(Run({"stats", "--history", "--db", db, "--json"}).out);
        QJsonArray ofS;
        QStringList instruments;
        for (const QJsonValue& v : both) {
            QJsonObject o = v.toObject();
            instruments << o.value("instrument").toString();
            if (o.take("instrument").toString() == QStringLiteral("S"))
                ofS.append(o);
        }
        QCOMPARE(ofS, own);
        QVERIFY2(instruments.contains(QStringLiteral("T")) && !instruments.contains(QString()), qPrintable(instruments.join(u',')));
        const QJsonArray episodes =
            QJsonDocument::fromJson(Run({"episodes", "--history", "--db", db, "--json"}).out).object().value("episodes").toArray();
        for (const QJsonValue& e : episodes)
            QVERIFY(!e.toObject().value("instrument").toString().isEmpty());
        QVERIFY(Run({"stats", "--history", "--db", db}).out.contains("\nS "));

        QCOMPARE(Run({"stats", File("union.tx1"), "--history", "--db", db}).exitCode, 2);
        QCOMPARE(Run({"stats", File("union.tx1"), "--db", db}).exitCode, 2);
        QCOMPARE(Run({"episodes", "--history", "--db", db}).exitCode, 2);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no subcommand") << QStringList{"history"};
        QTest::newRow("unknown subcommand") << QStringList{"history", "drop"};
        QTest::newRow("import without files") << QStringList{"history", "import", "--db", "x.sqlite"};
        QTest::newRow("bad date") << QStringList{"history", "export", "--from", "2015-02-30"};
        QTest::newRow("bad date words") << QStringList{"history", "export", "--to", "tomorrow"};
        QTest::newRow("list takes no files") << QStringList{"history", "list", "a.tx1"};
        QTest::newRow("export option to list") << QStringList{"history", "list", "--substance", "x"};
        QTest::newRow("missing value") << QStringList{"history", "export", "--db"};
        QTest::newRow("empty db") << QStringList{"history", "export", "--db", ""};
        QTest::newRow("download: empty instrument") << QStringList{"download", "--instrument", ""};
        QTest::newRow("download: missing db") << QStringList{"download", "--db"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        const CliRun run = Run(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("Usage:")), qPrintable(run.err));
    }

    void helpTexts()
    {
        CliRun run = Run({"history", "--help"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("history export [--instrument NAME] [--substance NAME] [--from T] [--to T]"));
        run = Run({"download", "--help"});
        QVERIFY(run.out.contains("[--instrument NAME]"));
        QVERIFY(run.out.contains("[--db URL] [--no-history]"));
        run = Run({"--help"});
        QVERIFY(run.out.contains("history import FILE..."));
    }

    // A history that cannot be opened: exit 5 with the reason; a file left as it was.
    void unusableHistory()
    {
        if (!backend_.IsPostgres()) {
            QVERIFY(WriteBytes(File("notes.sqlite"), QByteArray("Дата,Концентрация,Компонент\r\n").repeated(500)));
            const QByteArray before = FileDigest(File("notes.sqlite"));
            for (const QStringList& args : {QStringList{"history", "import", File("ring10000.bin")},
                                            QStringList{"history", "list"}, QStringList{"history", "export"}}) {
                const CliRun run = Run(args + QStringList{"--db", QStringLiteral("sqlite:") + File("notes.sqlite")});
                QCOMPARE(run.exitCode, 5);
                QVERIFY2(run.err.contains(QStringLiteral("is not an SQLite database")), qPrintable(run.err));
                QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
            }
            QCOMPARE(FileDigest(File("notes.sqlite")), before);
            return;
        }
        // No server there, or a database that does not exist: the reason, never the password.
        const QString secret = QString::fromLatin1(QUrl::toPercentEncoding(PgServer::Password()));
        for (const QString& db : {QStringLiteral("postgresql://gasarchive:%1@127.0.0.1:1/h").arg(secret),
                                  backend_.Server().Url(QStringLiteral("no_such_database"))}) {
            for (const QStringList& args :
                 {QStringList{"history", "import", File("ring10000.bin")}, QStringList{"history", "list"}}) {
                const CliRun run = Run(args + QStringList{"--db", db});
                QCOMPARE(run.exitCode, 5);
                QVERIFY2(run.err.contains(QStringLiteral("does not open")), qPrintable(run.err));
                QVERIFY2(!run.err.contains(QStringLiteral("s3cr")) && !run.err.contains(secret), qPrintable(run.err));
                QVERIFY2(run.err.contains(QStringLiteral("gasarchive:***@")), qPrintable(run.err));
            }
        }
        const CliRun run =
            Run({"history", "list", "--db", backend_.Server().Url(backend_.NewHistory().section('/', -1))});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.out.contains("s3cr"));
    }

    // A complete download goes into the history named by --db or settings.ini, for the
    // instrument --instrument or settings.ini names; --no-history and Enabled=0 keep it out.
    void downloadAddsToHistory()
    {
        SimProcess sim;
        QTemporaryDir simDir;
        QVERIFY(sim.Start(simDir, RingImage(10000)));
        const QString db = backend_.NewHistory();
        const QString table = File("download.tx1");
        // A name may hold anything, "%2" included.
        CliRun run = Run({"download", "--port", sim.Link(), "--out", table, "--db", db, "--instrument", "Цех %2"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(QStringLiteral("instrument \"Цех %2\": 8191 new records, 0 already known")),
                 qPrintable(run.err));
        QCOMPARE(Read(db, "SELECT count(*) FROM records WHERE raw IS NOT NULL"), QStringLiteral("8191"));
        QCOMPARE(Read(db,
                      QStringLiteral("SELECT %1 FROM records WHERE date_time = '%2'")
                          .arg(backend_.HexOf("raw"), RingRow(9000)[0])),
                 QString::fromLatin1(RingRecord(9000).toHex().toUpper()));
        QCOMPARE(Read(db, "SELECT source FROM additions"), QStringLiteral("порт %1, 9600 бод").arg(sim.Link()));

        // settings.ini names the history, the instrument and the port.
        WriteSettings("[Port]\r\nAddr=" + QFile::encodeName(sim.Link())
                      + "\r\nBaudRate=115200\r\n[History]\r\nDatabase=" + db.toUtf8()
                      + "\r\nInstrument=\xd6\xe5\xf5 %2\r\n");
        run = Run({"download", "--out", table});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(QStringLiteral(": 0 new records, 8191 already known")), qPrintable(run.err));
        QVERIFY(!run.err.contains(QStringLiteral("s3cr")));
        QCOMPARE(Read(db, "SELECT source FROM additions ORDER BY id DESC LIMIT 1"),
                 QStringLiteral("порт %1, 115200 бод").arg(sim.Link()));

        run = Run({"download", "--out", table, "--no-history"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.err.contains(QStringLiteral("new records")));
        WriteSettings("[Port]\r\nAddr=" + QFile::encodeName(sim.Link())
                      + "\r\n[History]\r\nEnabled=0\r\nDatabase=" + db.toUtf8() + "\r\n");
        run = Run({"download", "--out", table});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(Read(db, "SELECT count(*) FROM additions"), QStringLiteral("2"));
        // A download that does not complete adds nothing.
        SimProcess faulty;
        QTemporaryDir faultyDir;
        QVERIFY(faulty.Start(faultyDir, RingImage(10000), {"--fault", "short@100"}));
        run = Run({"download", "--port", faulty.Link(), "--out", table, "--db", db});
        QCOMPARE(run.exitCode, 4);
        QCOMPARE(Read(db, "SELECT count(*) FROM additions"), QStringLiteral("2"));
    }

    // A history that cannot be written is one line on standard error; the download's
    // table and exit code are as without a history.
    void downloadSurvivesBrokenHistory()
    {
        SimProcess sim;
        QTemporaryDir simDir;
        QVERIFY(sim.Start(simDir, RingImage(10000)));
        QString db;
        if (backend_.IsPostgres()) {
            db = QStringLiteral("postgresql://gasarchive:%1@127.0.0.1:1/h")
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(PgServer::Password())));
        } else {
            db = File("broken.sqlite");
            QVERIFY(WriteBytes(db, QByteArray(8192, 'x')));
        }
        const CliRun run = Run({"download", "--port", sim.Link(), "--db", db});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(DecodeTx1(run.out) == DecodeLines(LinesOfImage(RingImage(10000)), true, SystemDecimalPoint()).rows);
        const QStringList lines =
            run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QStringLiteral("history"));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("gasarchive-cli download: history not written: ")),
                 qPrintable(lines[0]));
        QVERIFY(!run.err.contains(QStringLiteral("s3cr")));
        QVERIFY(run.err.contains(QStringLiteral("Done!")));
    }

    // Two processes adding overlapping downloads at the same moment: nothing lost, nothing doubled.
    void twoProcessesAtOnce()
    {
        for (int round = 0; round < 2; ++round) {
            const QString db = backend_.NewHistory();
            QProcess a, b;
            Start(a, {"history", "import", File("ring10000.bin"), File("ring14000.txt"), "--db", db});
            Start(b, {"history", "import", File("ring14000.txt"), File("ring10000.bin"), "--db", db});
            QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
            QCOMPARE(a.exitCode(), 0);
            QCOMPARE(b.exitCode(), 0);
            QCOMPARE(Read(db, "SELECT count(*) FROM records"), QStringLiteral("12191"));
            QCOMPARE(Read(db, "SELECT sum(new_count) FROM additions"), QStringLiteral("12191"));
            QCOMPARE(Read(db, "SELECT sum(new_count + known_count) FROM additions"), QString::number(4 * 8191));
            QCOMPARE(Read(db, "SELECT record_count FROM instruments"), QStringLiteral("12191"));
        }
    }

    // An import killed at any moment leaves the history as before it or as after it.
    void killedImportLeavesHistoryWhole()
    {
        TableRows big{HeaderRow()};
        const QDateTime start(QDate(2016, 1, 1), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < 20000; ++i)
            big.push_back({start.addSecs(i * 10).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                           QString::number(i % 1000), QStringLiteral("толуол")});
        QString error;
        QVERIFY2(WriteTableFile(File("big.tx1"), big, &error), qPrintable(error));
        QElapsedTimer clock;
        clock.start();
        const QString probe = backend_.NewHistory();
        QCOMPARE(Run({"history", "import", File("big.tx1"), "--db", probe}).exitCode, 0);
        const int whole = int(clock.elapsed());
        QRandomGenerator random(13);
        int before = 0, after = 0;
        for (int round = 0; round < 3; ++round) {
            const QString db = backend_.NewHistory();
            QCOMPARE(Run({"history", "import", File("ring10000.bin"), "--db", db}).exitCode, 0);
            QProcess cli;
            Start(cli, {"history", "import", File("big.tx1"), "--db", db});
            QVERIFY(cli.waitForStarted());
            // Killed once its transaction has begun writing, at a random moment after.
            QVERIFY(QTest::qWaitFor([&] { return Writing(db) || cli.state() == QProcess::NotRunning; }, 60000));
            QTest::qWait(int(random.bounded(whole / 2)));
            SignalProcess(cli, SIGKILL);  // an import that has already ended is left as it ended
            cli.waitForFinished(30000);
            const QString records = Read(db, "SELECT count(*) FROM records");
            const QString additions = Read(db, "SELECT count(*) FROM additions");
            if (records == QLatin1String("8191")) {
                QCOMPARE(additions, QStringLiteral("1"));
                ++before;
            } else {
                QCOMPARE(records, QString::number(8191 + 20000));
                QCOMPARE(additions, QStringLiteral("2"));
                ++after;
            }
            QCOMPARE(Read(db, "SELECT record_count FROM instruments"), records);
            if (round == 0) {
                // And it goes on working.
                QCOMPARE(Run({"history", "import", File("big.tx1"), "--db", db}).exitCode, 0);
                QCOMPARE(Read(db, "SELECT count(*) FROM records"), QString::number(8191 + 20000));
            }
        }
        qInfo("killed imports: %d left the history as before, %d as after (a whole import takes %d ms)", before, after,
              whole);
        QVERIFY(before > 0);
    }
};

QTEST_GUILESS_MAIN(TestHistoryCli)
#include "test_history_cli.moc"
