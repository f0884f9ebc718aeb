// gasarchive-cli download against the simulator: exit codes, the raw image, the
// decoded table, Ctrl-C, and the port taken from settings.ini.
#include "RecordingViewer.h"
#include "tests/support/SimProcess.h"
#include "decode/ArchiveRecord.h"
#include "decode/LineDecoder.h"
#include "tablefile/TableFile.h"

#include <QtTest>
#include <csignal>

namespace {
struct CliRun {
    int exitCode = -1;
    QString err;
};

QString Cli() { return qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli"); }

QProcessEnvironment Environment(const QTemporaryDir& dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GASARCHIVE_SETTINGS"), dir.filePath(QStringLiteral("settings.ini")));
    return env;
}

CliRun RunCli(const QTemporaryDir& dir, const QStringList& args)
{
    QProcess cli;
    cli.setProcessEnvironment(Environment(dir));
    cli.start(Cli(), QStringList{"download"} + args);
    CliRun run;
    if (!cli.waitForFinished(60000)) {
        cli.kill();
        cli.waitForFinished();
        return run;
    }
    run.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.err = QString::fromLocal8Bit(cli.readAllStandardError());
    return run;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The table a complete download of image decodes to, header row first.
TableRows ExpectedTable(const QByteArray& image)
{
    TableRows rows{{QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")}};
    const QStringList lines = ExpectedLines(image);
    TableRow row;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (DecodeArchiveLine(lines[i], SystemDecimalPoint(), row) == LineKind::Row)
            rows.push_back(row);
    return rows;
}

// A pattern archive with some empty slots, as a real one has.
QByteArray ArchiveWithGaps()
{
    QByteArray image = PatternArchive();
    image.replace(800, 64, QByteArray(64, char(0xFF)));
    image.replace(60000, 5536, QByteArray(5536, char(0xFF)));
    return image;
}
}  // namespace

class TestCliDownload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void completeDownload()
    {
        QTemporaryDir dir;
        SimProcess sim;
        const QByteArray image = ArchiveWithGaps();
        QVERIFY(sim.Start(dir, image));
        const QString raw = dir.filePath("raw.bin");
        const QString out = dir.filePath("table.tx1");
        const CliRun run = RunCli(dir, {"--port", sim.Link(), "--baud", "115200", "--raw", raw, "--out", out});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("Получено: 64 KБ")));
        QCOMPARE(ReadAll(raw), image);
        TableRows rows;
        QString error;
        QVERIFY2(ReadTableFile(out, rows, &error), qPrintable(error));
        const TableRows expected = ExpectedTable(image);
        QCOMPARE(rows.size(), expected.size());
        QVERIFY(rows == expected);
    }

    void portFromSettings()
    {
        QTemporaryDir dir;
        SimProcess sim;
        const QByteArray image = PatternArchive();
        QVERIFY(sim.Start(dir, image));
        QFile settings(dir.filePath("settings.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Port]\r\nAddr=" + QFile::encodeName(sim.Link()) + "\r\nBaudRate=115200\r\n");
        settings.close();
        const QString raw = dir.filePath("raw.bin");
        const CliRun run = RunCli(dir, {"--raw", raw, "--out", dir.filePath("t.csv")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(ReadAll(raw), image);
    }

    void endings_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("portMissing");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("rawBytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing port") << "" << true << 3 << -1
                                      << "Порт закрыт. Не удалось инициировать опрос концентрации.";
        QTest::newRow("short reply") << "short@10" << false << 4 << 10 * 128 << "Прочитано неверное количество байт!";
        QTest::newRow("short first reply") << "short@0" << false << 4 << -1 << "Проверьте порт!";
        QTest::newRow("hangup") << "hangup@300" << false << 4 << 300 * 128 << "Проверьте порт!";
    }
    void endings()
    {
        QFETCH(QString, fault);
        QFETCH(bool, portMissing);
        QFETCH(int, exitCode);
        QFETCH(int, rawBytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        SimProcess sim;
        const QByteArray image = PatternArchive();
        QVERIFY(sim.Start(dir, image, fault.isEmpty() ? QStringList() : QStringList{"--fault", fault}));
        const QString port = portMissing ? dir.filePath("absent") : sim.Link();
        const QString raw = dir.filePath("raw.bin");
        const CliRun run = RunCli(dir, {"--port", port, "--raw", raw, "--out", dir.filePath("t.tx1")});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        if (rawBytes < 0) {
            QVERIFY(!QFile::exists(raw));
        } else {
            QCOMPARE(ReadAll(raw), image.left(rawBytes));
        }
    }

    void interrupted()
    {
        QTemporaryDir dir;
        SimProcess sim;
        const QByteArray image = PatternArchive();
        // At 9600 baud the whole archive takes over a minute: time enough to interrupt.
        QVERIFY(sim.Start(dir, image, {"--baud", "9600"}));
        const QString raw = dir.filePath("raw.bin");
        QProcess cli;
        cli.setProcessEnvironment(Environment(dir));
        cli.start(Cli(), {"download", "--port", sim.Link(), "--raw", raw, "--out", dir.filePath("t.tx1")});
        QVERIFY(cli.waitForStarted());
        QByteArray err;
        QElapsedTimer clock;
        clock.start();
        while (!err.contains("(16/256)") && clock.elapsed() < 20000 && cli.state() == QProcess::Running) {
            cli.waitForReadyRead(100);
            err += cli.readAllStandardError();
        }
        QVERIFY(err.contains("(16/256)"));
        ::kill(pid_t(cli.processId()), SIGINT);
        QVERIFY(cli.waitForFinished(5000));
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), 130);
        const QByteArray got = ReadAll(raw);
        QVERIFY(got.size() >= 32 * 128);
        QVERIFY(got.size() < image.size());
        QCOMPARE(got.size() % 128, 0);
        QCOMPARE(got, image.left(got.size()));
        QVERIFY(QFile::exists(dir.filePath("t.tx1")));
    }

    void usage()
    {
        QTemporaryDir dir;
        QCOMPARE(RunCli(dir, {"--baud"}).exitCode, 2);
        QCOMPARE(RunCli(dir, {"--speed", "9600"}).exitCode, 2);
        QCOMPARE(RunCli(dir, {"--baud", "fast"}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliDownload)
#include "test_cli_download.moc"
