// gasarchive-cli history and the download's history options, run as a user runs them,
// against a SQLite file or a throwaway PostgreSQL server (GA_HISTORY_BACKEND). What
// the command stores is read back with an independent reader; what it writes with
// Python's csv module.
#include "common/ArchiveFacts.h"
#include "common/DateTimeText.h"
#include "common/DecimalNumber.h"
#include "decode/ArchiveLines.h"
#include "decode/LineDecoder.h"
#include "tablefile/TableFile.h"
#include "tests/support/FileDigest.h"
#include "tests/support/HistoryBackend.h"
#include "tests/support/PdfTools.h"
#include "tests/support/RingArchive.h"
#include "tests/support/SignalProcess.h"
#include "tests/support/SimProcess.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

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

    // asNobody: as a user who may not write the test's files (when the test runs as
    // root, the unprivileged "nobody"; else the test's own user, whose rights the
    // files' modes take away).
    CliRun Run(const QStringList& args, int timeoutMs = 120000, bool asNobody = false) const
    {
        QProcess cli;
        if (asNobody && ::geteuid() == 0) {
            cli.setProcessEnvironment(Environment());
            cli.start(QStringLiteral("runuser"), QStringList{"-u", "nobody", "--", NobodysCli()} + args);
        } else {
            Start(cli, args);
        }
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

    // The program as "nobody" can start it: the build's own where its folders let
    // nobody in, else a copy in the test's folder (the program needs no file of the
    // build beside it).
    QString NobodysCli() const
    {
        QProcess probe;
        probe.start(QStringLiteral("runuser"), {"-u", "nobody", "--", CliPath(), "--version"});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return CliPath();
        const QString copy = File(QStringLiteral("gasarchive-cli"));
        if (!QFile::exists(copy) && !QFile::copy(CliPath(), copy))
            qWarning("cannot copy the program to %s", qPrintable(copy));
        ::chmod(QFile::encodeName(copy).constData(), 0755);
        return copy;
    }

    // A history that cannot be written: no server at the address (with the password), or
    // a file that is no database.
    QString BrokenHistory() const
    {
        if (backend_.IsPostgres())
            return QStringLiteral("postgresql://gasarchive:%1@127.0.0.1:1/h")
                .arg(QString::fromLatin1(QUrl::toPercentEncoding(PgServer::Password())));
        const QString db = File("broken.sqlite");
        if (!WriteBytes(db, QByteArray(8192, 'x')))
            qWarning("cannot write %s", qPrintable(db));
        return db;
    }

    // Whether an addition to the history at db is under way: another connection holds
    // SQLite's write lock (its pages may all still be in its cache: records are small),
    // or PostgreSQL has a session inserting records.
    bool Writing(const QString& db) const
    {
        if (!backend_.IsPostgres()) {
            if (!QFileInfo::exists(db))
                return false;
            QProcess python;
            python.start(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral("-c"),
                          QStringLiteral("import sqlite3, sys\n"
                                         "c = sqlite3.connect(sys.argv[1], timeout=0, isolation_level=None)\n"
                                         "try:\n"
                                         "    c.execute('BEGIN IMMEDIATE')\n"
                                         "    c.execute('ROLLBACK')\n"
                                         "    print('free')\n"
                                         "except sqlite3.OperationalError:\n"
                                         "    print('held')\n"),
                          db});
            return python.waitForFinished(30000) && python.readAllStandardOutput().startsWith("held");
        }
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
        const CliRun listed = Run({"episodes", "--history", "--db", db, "--json"});
        QCOMPARE(listed.exitCode, 0);
        const QJsonArray episodes = QJsonDocument::fromJson(listed.out).object().value("episodes").toArray();
        for (const QJsonValue& e : episodes)
            QVERIFY(!e.toObject().value("instrument").toString().isEmpty());
        QVERIFY(Run({"stats", "--history", "--db", db}).out.contains("\nS "));

        QCOMPARE(Run({"stats", File("union.tx1"), "--history", "--db", db}).exitCode, 2);
        QCOMPARE(Run({"stats", File("union.tx1"), "--db", db}).exitCode, 2);
        QCOMPARE(Run({"episodes", "--history", "--db", db, "x.tx1"}).exitCode, 2);

        // The report of both: each substance named with its instrument.
        const CliRun report = Run({"report", "--history", "--db", db, "--out", File("both.pdf")});
        QVERIFY2(report.exitCode == 0, qPrintable(report.err));
        const QString text = PdfText(File("both.pdf"));
        QVERIFY2(text.contains(QStringLiteral("(S)")) && text.contains(QStringLiteral("(T)")), qPrintable(text.left(3000)));

        // One instrument's report takes its identity from the registry.
        QCOMPARE(Run({"instrument", "set", "S", "--model", "ФГ-9", "--serial", "SN-4711", "--db", db}).exitCode, 0);
        QCOMPARE(Run({"instrument", "calibrate", "S", "--date", "2026-01-15", "--due", "2027-01-15", "--db", db}).exitCode,
                 0);
        QCOMPARE(Run({"report", "--history", "--instrument", "S", "--db", db, "--out", File("s.pdf")}).exitCode, 0);
        const QString identity = PdfText(File("s.pdf"));
        for (const QString& word : {QStringLiteral("ФГ-9"), QStringLiteral("SN-4711"), QStringLiteral("15.01.2026")})
            QVERIFY2(identity.contains(word), qPrintable(word + QStringLiteral(" in ") + identity.left(2000)));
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
                      QStringLiteral("SELECT %1 FROM records WHERE t = %2")
                          .arg(backend_.HexOf("raw"))
                          .arg(*ReadCalendarTime(RingRow(9000)[0]))),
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
        const QString db = BrokenHistory();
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

    // Imports of the same records in opposite orders at once (a download's image and
    // its sorted table): each waits its turn or is tried again, none fails, and every
    // record is stored once.
    void oppositeOrdersAtOnce()
    {
        TableRows forward{HeaderRow()};
        const QDateTime start(QDate(2016, 5, 1), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < 3000; ++i)
            forward.push_back({start.addSecs(i * 60).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                               QString::number(i % 700), i % 2 ? QStringLiteral("толуол") : QStringLiteral("ацетон")});
        TableRows backward{HeaderRow()};
        backward.insert(backward.end(), forward.rbegin(), forward.rend() - 1);
        QString error;
        QVERIFY2(WriteTableFile(File("forward.tx1"), forward, &error), qPrintable(error));
        QVERIFY2(WriteTableFile(File("backward.tx1"), backward, &error), qPrintable(error));
        const QString db = backend_.NewHistory();
        std::vector<std::unique_ptr<QProcess>> imports;
        for (int i = 0; i < 4; ++i) {
            imports.push_back(std::make_unique<QProcess>());
            Start(*imports.back(), {"history", "import", File(i % 2 ? "backward.tx1" : "forward.tx1"), "--db", db});
        }
        for (auto& cli : imports) {
            QVERIFY(cli->waitForFinished(180000));
            QVERIFY2(cli->exitCode() == 0, cli->readAllStandardError().constData());
        }
        QCOMPARE(Read(db, "SELECT count(*) FROM records"), QStringLiteral("3000"));
        QCOMPARE(Read(db, "SELECT sum(new_count) FROM additions"), QStringLiteral("3000"));
        QCOMPARE(Read(db, "SELECT sum(new_count + known_count) FROM additions"), QStringLiteral("12000"));
        QCOMPARE(Read(db, "SELECT record_count FROM instruments"), QStringLiteral("3000"));
    }

    // The instrument registry through the command line, read back by the independent
    // reader; a download to an instrument whose calibration is overdue says so in one
    // line and goes on.
    void instrumentRegistry()
    {
        const QString db = backend_.NewHistory();
        QCOMPARE(Run({"instrument", "add", "ULO-1", "--model", "УЛО-3", "--serial", "1234", "--db", db}).exitCode, 0);
        QCOMPARE(Run({"instrument", "set", "ULO-1", "--notes", "цех 2", "--db", db}).exitCode, 0);
        const QDate today = QDate::currentDate();
        const QString done = today.addYears(-2).toString(Qt::ISODate);
        const QString due = today.addDays(-1).toString(Qt::ISODate);
        QCOMPARE(Run({"instrument", "calibrate", "ULO-1", "--date", done, "--due", due, "--by", "Иванов",
                      "--certificate", "С-1", "--db", db})
                     .exitCode,
                 0);
        QCOMPARE(Run({"instrument", "bump", "ULO-1", "--date", "01.03.2024", "--gas", "ацетон", "--fail", "--db", db})
                     .exitCode,
                 0);
        QCOMPARE(Read(db, "SELECT name, model, serial, notes, record_count FROM instruments"),
                 QStringLiteral("ULO-1|УЛО-3|1234|цех 2|0"));
        QCOMPARE(Read(db, "SELECT done_on, due_on, done_by, certificate FROM calibrations"),
                 QStringLiteral("%1|%2|Иванов|С-1").arg(done, due));
        QCOMPARE(Read(db, "SELECT done_on, gas, CASE WHEN passed THEN 1 ELSE 0 END, done_by FROM bump_tests"),
                 QStringLiteral("2024-03-01|ацетон|0|"));

        SimProcess sim;
        QTemporaryDir simDir;
        QVERIFY(sim.Start(simDir, RingImage(10000)));
        const CliRun download = Run({"download", "--port", sim.Link(), "--db", db, "--instrument", "ULO-1"});
        QCOMPARE(download.exitCode, 0);
        QCOMPARE(download.err.count(QStringLiteral("overdue")), 1);
        QVERIFY2(download.err.contains(
                     QStringLiteral("the calibration of instrument “ULO-1” is overdue: it was due %1").arg(due)),
                 qPrintable(download.err));
        QCOMPARE(Read(db, "SELECT record_count FROM instruments"), QStringLiteral("8191"));

        const CliRun list = Run({"instrument", "list", "--db", db});
        QCOMPARE(list.exitCode, 0);
        const QStringList lines = QString::fromUtf8(list.out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(QStringLiteral("INSTRUMENT")), qPrintable(lines[0]));
        QVERIFY2(QRegularExpression(QStringLiteral("^ULO-1 +УЛО-3 +1234 +8191 +\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d +%1 "
                                                   "\\(overdue\\)$")
                                        .arg(due))
                     .match(lines[1])
                     .hasMatch(),
                 qPrintable(lines[1]));
        const CliRun show = Run({"instrument", "show", "ULO-1", "--db", db});
        QCOMPARE(show.exitCode, 0);
        for (const QString& part : {QStringLiteral("Notes: цех 2"), QStringLiteral("Last calibration: ") + done,
                                    QStringLiteral("Bump tests:"), QStringLiteral("2024-03-01  ацетон  failed")})
            QVERIFY2(QString::fromUtf8(show.out).contains(part), qPrintable(part + u'\n' + show.out));
    }

    // What the registry refuses, and how: nothing is written.
    void instrumentRefusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("a name taken") << QStringList{"add", "A"} << 5 << "instrument “A” is in history";
        QTest::newRow("no such instrument") << QStringList{"set", "B", "--notes", "x"} << 5 << "has no instrument “B”";
        QTest::newRow("show: no such instrument") << QStringList{"show", "B"} << 5 << "has no instrument “B”";
        QTest::newRow("no result") << QStringList{"bump", "A", "--date", "2024-03-01", "--gas", "CO"} << 2
                                   << "--pass or --fail";
        QTest::newRow("not a date") << QStringList{"calibrate", "A", "--date", "2024-13-01"} << 2 << "is not a date";
        QTest::newRow("no date") << QStringList{"calibrate", "A"} << 2 << "no date given";
        QTest::newRow("an option of another") << QStringList{"add", "C", "--gas", "CO"} << 2 << "--gas";
        QTest::newRow("no name") << QStringList{"show"} << 2 << "no instrument name";
    }
    void instrumentRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString db = backend_.NewHistory();
        QCOMPARE(Run({"instrument", "add", "A", "--db", db}).exitCode, 0);
        const QString before = Read(db, "SELECT count(*) FROM instruments")
            + Read(db, "SELECT count(*) FROM calibrations") + Read(db, "SELECT count(*) FROM bump_tests");
        const CliRun run = Run(QStringList{"instrument"} + args + QStringList{"--db", db});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(Read(db, "SELECT count(*) FROM instruments") + Read(db, "SELECT count(*) FROM calibrations")
                     + Read(db, "SELECT count(*) FROM bump_tests"),
                 before);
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

    // Anything shaped like an address that is not ours is a usage error, said before
    // any work (no download starts) and never with the password.
    void misspeltAddressRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        const QStringList commands[] = {{"history", "list"},
                                        {"history", "export"},
                                        {"history", "check"},
                                        {"history", "import", "x.tx1"},
                                        {"download", "--port", "/dev/no-such-port"}};
        for (const char* db : {"postgressql://ga:secret@127.0.0.1:1/db", "postgresql:/ga:secret@127.0.0.1:1/db",
                               "pgsql://ga:secret@host/db", "postgresql://ga@127.0.0.1:1/db?password=secret&x=1",
                               "host=127.0.0.1 dbname=db password=secret"}) {
            for (const QStringList& command : commands)
                QTest::addRow("%s %s", qPrintable(command.join(u' ').section(u' ', 0, 1)), db)
                    << command + QStringList{"--db", QString::fromLatin1(db)};
        }
    }
    void misspeltAddressRefused()
    {
        QFETCH(QStringList, args);
        const CliRun run = Run(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("Usage:")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("***")) && !run.err.contains(QStringLiteral("secret")),
                 qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("port")) || !run.err.contains(QStringLiteral("no-such-port")),
                 qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    // Reading a SQLite history that does not exist says so and makes nothing; the
    // first addition makes it.
    void missingHistoryNotMade()
    {
        if (backend_.IsPostgres())
            QSKIP("files are SQLite's");
        const QString db = File("never.sqlite");
        for (const QStringList& args : {QStringList{"history", "list"}, QStringList{"history", "export"},
                                        QStringList{"history", "check"}, QStringList{"stats", "--history"}}) {
            const CliRun run = Run(args + QStringList{"--db", db});
            QCOMPARE(run.exitCode, 5);
            QVERIFY2(run.err.contains(QStringLiteral("there is no history %1").arg(db)), qPrintable(run.err));
            QVERIFY(!QFile::exists(db));
        }
        QCOMPARE(Run({"history", "import", File("ring10000.bin"), "--db", db}).exitCode, 0);
        QCOMPARE(Run({"history", "list", "--db", db}).exitCode, 0);
    }

    // A history this user may only read is read all the same, without a file left
    // behind (a shared-memory file of the reader's would keep the owner from writing)
    // and without a word of writing.
    void readWithoutWriteAccess_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("readable");
        QTest::newRow("read-only folder") << "folder" << 0555 << true;
        QTest::newRow("read-only file") << "file" << 0777 << true;
        QTest::newRow("owner writing meanwhile") << "writer" << 0755 << true;
        QTest::newRow("copy with a log of additions") << "log" << 0555 << false;
    }
    void readWithoutWriteAccess()
    {
        if (backend_.IsPostgres())
            QSKIP("files are SQLite's");
        QFETCH(QString, kind);
        QFETCH(int, folderMode);
        QFETCH(bool, readable);
        if (kind == QLatin1String("writer") && ::geteuid() != 0)
            QSKIP("the owner and the reader are one user");
        // The test's folder is open to the reader; the history's folder has its mode.
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
        const QString folder = File(QStringLiteral("ro-") + kind);
        QVERIFY(QDir().mkpath(folder));
        const QString db = folder + QStringLiteral("/h.sqlite");
        QCOMPARE(Run({"history", "import", File("ring10000.bin"), "--db", db}).exitCode, 0);
        QProcess holder;
        int records = 8191;
        if (kind == QLatin1String("writer")) {
            // The owner keeps a reader's snapshot open: the next addition stays in the
            // log, which only the owner's shared-memory file finds.
            holder.start(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral("-c"),
                          QStringLiteral("import sqlite3, sys, time\n"
                                         "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                         "c.execute('BEGIN')\n"
                                         "c.execute('SELECT count(*) FROM sqlite_master').fetchall()\n"
                                         "print('held', flush=True)\n"
                                         "time.sleep(120)\n"),
                          db});
            QVERIFY(holder.waitForReadyRead(20000));
            QCOMPARE(Run({"history", "import", File("ring14000.txt"), "--db", db}).exitCode, 0);
            records = 12191;
        } else if (kind == QLatin1String("log")) {
            // A program killed after a commit, its files copied without the shared memory.
            QString out;
            QVERIFY2(backend_.Read(db, QStringLiteral("SELECT 1"), &out), qPrintable(out));
            QProcess python;
            python.start(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral("-c"),
                          QStringLiteral("import sqlite3, sys, os\n"
                                         "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                         "c.execute('PRAGMA wal_autocheckpoint = 0')\n"
                                         "c.execute('PRAGMA user_version = 7')\n"
                                         "os._exit(0)\n"),
                          db});
            QVERIFY(python.waitForFinished(30000));
            QVERIFY(QFileInfo(db + QStringLiteral("-wal")).size() > 0);
            QVERIFY(QFile::remove(db + QStringLiteral("-shm")));
        }
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            QCOMPARE(::chmod(QFile::encodeName(folder + u'/' + name).constData(), 0444), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
        const QStringList filesBefore = QDir(folder).entryList(QDir::Files);
        const QByteArray digest = FileDigest(db);

        const CliRun exported = Run({"history", "export", "--db", db}, 120000, true);
        const CliRun listed = Run({"history", "list", "--db", db}, 120000, true);
        const CliRun stats = Run({"stats", "--history", "--db", db}, 120000, true);
        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished(10000);
        }
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        for (const CliRun& run : {exported, listed, stats})
            QVERIFY2(!run.err.contains(QStringLiteral("written"), Qt::CaseInsensitive), qPrintable(run.err));
        if (readable) {
            QCOMPARE(exported.exitCode, 0);
            QCOMPARE(listed.exitCode, 0);
            QCOMPARE(stats.exitCode, 0);
            QCOMPARE(DecodeTx1(exported.out).size(), size_t(records + 1));
            QVERIFY2(listed.out.contains(QStringLiteral("%1").arg(records).toUtf8()), listed.out.constData());
        } else {
            QCOMPARE(exported.exitCode, 5);
            QVERIFY2(exported.err.contains(db + QStringLiteral("-wal")), qPrintable(exported.err));
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files), filesBefore);
        QCOMPARE(FileDigest(db), digest);
    }

    // A damaged file is found before anything is written, and history check reads it
    // all through; a whole history checks clean.
    void damageFoundBeforeWriting()
    {
        const QString db = backend_.NewHistory();
        QCOMPARE(Run({"history", "import", File("ring10000.bin"), "--db", db}).exitCode, 0);
        CliRun run = Run({"history", "check", "--db", db});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("No damage found."), run.out.constData());
        if (backend_.IsPostgres()) {
            QString out;
            QVERIFY2(backend_.Read(db, QStringLiteral("CREATE EXTENSION IF NOT EXISTS amcheck"), &out),
                     qPrintable(out));
            run = Run({"history", "check", "--db", db});
            QCOMPARE(run.exitCode, 0);
            QVERIFY2(run.out.contains("bt_index_check"), run.out.constData());
            QVERIFY(!run.out.contains("s3cr"));
            return;
        }
        // A page of the records' tree in the middle of the file turns to garbage.
        {
            QFile file(db);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 pages = file.size() / 4096;
            QVERIFY(file.seek(pages / 2 * 4096));
            file.write(QByteArray(4096, char(0x5A)));
        }
        const QByteArray before = FileDigest(db);
        run = Run({"history", "check", "--db", db});
        QCOMPARE(run.exitCode, 5);
        // Listed as found, or (a page SQLite cannot even walk) said as the check's error.
        QVERIFY2(run.out.contains("damaged") || run.err.contains(QStringLiteral("is damaged")),
                 qPrintable(run.out + run.err));
        run = Run({"history", "import", File("ring16000.csv"), "--db", db});
        QCOMPARE(run.exitCode, 5);
        QVERIFY2(run.err.contains(QStringLiteral("is damaged")), qPrintable(run.err));
        QCOMPARE(FileDigest(db), before);
    }

    // Without --instrument, a history of several instruments is exported one
    // instrument after the other, never mixed into one time line, each record labelled in
    // a fourth column; the readers of .tx1 and .csv take the three columns they know.
    void exportSeveralInstruments()
    {
        const QString db = backend_.NewHistory();
        QCOMPARE(Run({"history", "import", File("ring10000.bin"), "--instrument", "Y", "--db", db}).exitCode, 0);
        QCOMPARE(Run({"history", "import", File("ring14000.txt"), "--instrument", "X,\"2\"", "--db", db}).exitCode, 0);
        QStringList expected{QStringLiteral("Дата|Концентрация|Компонент|Прибор")};
        for (const QString& line : Joined(RingTable(14000 - kRingSlots, 14000)).mid(1))
            expected << line + QStringLiteral("|X,\"2\"");
        for (const QString& line : Joined(RingTable(10000 - kRingSlots, 10000)).mid(1))
            expected << line + QStringLiteral("|Y");
        const QString csv = File("both.csv");
        QCOMPARE(Run({"history", "export", "--db", db, "--out", csv}).exitCode, 0);
        QCOMPARE(CsvRows(csv), expected);
        // Read back by the program's own reader: the three columns, both instruments' rows.
        TableRows back;
        QString error;
        QVERIFY2(ReadTableFile(csv, back, &error), qPrintable(error));
        QCOMPARE(back.size(), size_t(2 * kRingSlots + 1));
        const CliRun text = Run({"history", "export", "--db", db, "--from", "2015-03-01"});
        QCOMPARE(text.exitCode, 0);
        QVERIFY(text.out.startsWith("Дата,Концентрация,Компонент,Прибор\r\n"));
        QVERIFY(text.out.contains(",\"X,\"\"2\"\"\"\r\n") && text.out.endsWith(",Y\r\n"));
        // One instrument asked for: its three columns alone.
        const CliRun one = Run({"history", "export", "--db", db, "--instrument", "Y"});
        QCOMPARE(one.exitCode, 0);
        QVERIFY(DecodeTx1(one.out) == RingTable(10000 - kRingSlots, 10000));
        QVERIFY(one.out.startsWith("Дата,Концентрация,Компонент\r\n"));
    }

    // Names too long or holding control characters are refused alike in both
    // databases; a name stored before (by an older program) is listed harmlessly.
    void unstorableNamesRefused_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<QByteArray>("substance");
        QTest::addColumn<QString>("said");
        QTest::newRow("long instrument") << QString(1001, u'Щ') << QByteArray("ацетон") << "longer than 1000";
        QTest::newRow("escape in instrument") << "A\x1b[2J" << QByteArray("ацетон") << "control characters";
        QTest::newRow("escape in substance") << "A" << QByteArray("ацетон\x1b]0;x\x07") << "control characters";
    }
    void unstorableNamesRefused()
    {
        QFETCH(QString, instrument);
        QFETCH(QByteArray, substance);
        QFETCH(QString, said);
        const QString db = backend_.NewHistory();
        const QString csv = File("names.csv");
        QVERIFY(WriteBytes(csv,
                           "\xef\xbb\xbf\xd0\x94\xd0\xb0\xd1\x82\xd0\xb0,x,y\r\n01.03.2016 00:01:00,1.5," + substance
                               + "\r\n01.03.2016 00:02:00,2,ацетон\r\n"));
        const CliRun run = Run({"history", "import", csv, "--instrument", instrument, "--db", db});
        QCOMPARE(run.exitCode, 5);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        QVERIFY(!run.err.contains(QLatin1Char('\x1b')));
        QCOMPARE(Read(db, "SELECT count(*) FROM records"), QStringLiteral("0"));
    }
    void controlCharactersNeverListed()
    {
        const QString db = backend_.NewHistory();
        QCOMPARE(Run({"history", "import", File("ring10000.bin"), "--instrument", "A", "--db", db}).exitCode, 0);
        Read(db,
             backend_.IsPostgres() ? "UPDATE instruments SET name = E'A\\x1b[31mB\\r'"
                                   : "UPDATE instruments SET name = 'A' || char(27) || '[31mB' || char(13)");
        const CliRun run = Run({"history", "list", "--db", db});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.out.contains('\x1b') && !run.out.contains('\r'));
        QVERIFY2(run.out.contains("A\\x1B[31mB\\x0D"), run.out.constData());
    }

    // A workbook that cannot hold the records is refused before they are read.
    void oversizedWorkbookRefused()
    {
        const QString db = backend_.NewHistory();
        QCOMPARE(Run({"history", "import", File("ring10000.bin"), "--db", db}).exitCode, 0);
        Read(db, "UPDATE instruments SET record_count = 2000000");
        const CliRun run = Run({"history", "export", "--db", db, "--out", File("all.xlsx")});
        QCOMPARE(run.exitCode, 5);
        QVERIFY2(run.err.contains(QStringLiteral("2000000 records")) && run.err.contains(QStringLiteral("1048576")),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(File("all.xlsx")));
    }

    // --history-required: a history that cannot be written is exit 5, said before the
    // download when it is known then, after it (the table written all the same) when
    // the addition fails.
    void historyRequired()
    {
        SimProcess sim;
        QTemporaryDir simDir;
        QVERIFY(sim.Start(simDir, RingImage(10000)));
        const QString broken = BrokenHistory();
        CliRun run = Run({"download", "--port", sim.Link(), "--db", broken, "--history-required"});
        QCOMPARE(run.exitCode, 5);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(QStringLiteral("history will not be written")), qPrintable(run.err));
        QVERIFY(!run.err.contains(QStringLiteral("s3cr")));

        // Held by another process past LockTimeout: the addition fails after the download.
        WriteSettings("[History]\r\nLockTimeout=1\r\n");
        const QString db = backend_.NewHistory();
        QCOMPARE(Run({"history", "import", File("ring14000.txt"), "--db", db}).exitCode, 0);
        QProcess holder;
        QVERIFY(backend_.HoldLock(holder, db, 120));
        const QString table = File("required.tx1");
        for (const bool required : {false, true}) {
            QStringList args{"download", "--port", sim.Link(), "--db", db, "--out", table};
            if (required)
                args << "--history-required";
            QFile::remove(table);
            run = Run(args);
            QCOMPARE(run.exitCode, required ? 5 : 0);
            QVERIFY2(run.err.contains(QStringLiteral("history not written")), qPrintable(run.err));
            QVERIFY(QFile::exists(table));
        }
        holder.kill();
        holder.waitForFinished(10000);
        QCOMPARE(Read(db, "SELECT count(*) FROM additions"), QStringLiteral("1"));
        QCOMPARE(Run({"download", "--no-history", "--history-required"}).exitCode, 2);
    }

    // A server that does not answer never hangs a command: connecting is given
    // ConnectTimeout; a statement StatementTimeout, by the server, or when the server
    // itself is stopped mid-statement, by the program a few seconds after.
    void stalledServerBounded_data()
    {
        QTest::addColumn<QString>("stall");
        QTest::addColumn<QString>("said");
        QTest::newRow("lock held past the statement limit")
            << "lock"
            << "did not finish a statement within 1 s ([History] StatementTimeout)";
        QTest::newRow("server stopped before connecting") << "stop"
                                                          << "did not answer within 2 s ([History] ConnectTimeout)";
        QTest::newRow("server stopped mid-statement") << "lock+stop"
                                                      << "did not answer within 6 s";
    }
    void stalledServerBounded()
    {
        if (!backend_.IsPostgres())
            QSKIP("a server of PostgreSQL's");
        if (::geteuid() != 0)
            QSKIP("the server runs as another user: stopping it needs root");
        QFETCH(QString, stall);
        QFETCH(QString, said);
        const QString db = backend_.NewHistory();
        QCOMPARE(Run({"history", "import", File("ring10000.bin"), "--db", db}).exitCode, 0);
        WriteSettings("[History]\r\nConnectTimeout=2\r\nStatementTimeout=1\r\nLockTimeout=30\r\n");
        QProcess holder;
        if (stall.contains(QLatin1String("lock")))
            QVERIFY(backend_.HoldLock(holder, db, 120));
        // The server's processes: the postmaster and its children.
        QFile pidFile(backend_.Server().SocketDir() + QStringLiteral("/data/postmaster.pid"));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const pid_t postmaster = pid_t(pidFile.readLine().trimmed().toInt());
        QVERIFY(postmaster > 0);
        auto signalServer = [postmaster](int signal) {
            ::kill(postmaster, signal);
            QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(postmaster));
            if (children.open(QIODevice::ReadOnly)) {
                for (const QByteArray& child : children.readAll().split(' '))
                    if (child.trimmed().toInt() > 0)
                        ::kill(pid_t(child.trimmed().toInt()), signal);
            }
        };
        struct Resume {
            std::function<void()> go;
            ~Resume() { go(); }
        } resume{[&] { signalServer(SIGCONT); }};

        QProcess cli;
        QElapsedTimer clock;
        clock.start();
        if (stall == QLatin1String("stop")) {
            signalServer(SIGSTOP);
            Start(cli, {"history", "list", "--db", db});
        } else {
            Start(cli, {"history", "import", File("ring14000.txt"), "--db", db});
            if (stall == QLatin1String("lock+stop")) {
                QVERIFY(QTest::qWaitFor(
                    [&] { return Read(db, "SELECT count(*) FROM pg_locks WHERE NOT granted") != QLatin1String("0"); },
                    20000));
                signalServer(SIGSTOP);
            }
        }
        const bool ended = cli.waitForFinished(60000);
        const qint64 took = clock.elapsed();
        signalServer(SIGCONT);
        holder.kill();
        holder.waitForFinished(10000);
        QVERIFY2(ended, "the command hung");
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        QCOMPARE(cli.exitCode(), 5);
        QVERIFY2(err.contains(said), qPrintable(err));
        QVERIFY(!err.contains(QStringLiteral("s3cr")));
        qInfo("ended after %lld ms", took);
        QCOMPARE(Read(db, "SELECT count(*) FROM records"), QStringLiteral("8191"));
    }
};

QTEST_GUILESS_MAIN(TestHistoryCli)
#include "test_history_cli.moc"
