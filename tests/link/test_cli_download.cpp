// gasarchive-cli download against the simulator: exit codes, the raw image, the
// decoded table, each kind of damage with and without retries, an instrument without
// checksums, Ctrl-C (once: the reply on its way is let in, so a download started at once
// reads the archive intact; twice: at once), the port taken from settings.ini, the modem
// lines and the wire trace, and an adapter unplugged and plugged in again.
#include "RecordingViewer.h"
#include "decode/ArchiveRecord.h"
#include "decode/LineDecoder.h"
#include "tablefile/TableFile.h"
#include "tests/support/SignalProcess.h"
#include "tests/support/SimProcess.h"

#include <QtTest>

#include <csignal>

namespace {
// How one run of the command line ended. The exit code stays -1 when the program crashed or had to
// be killed, and err is then empty if it was killed for taking too long.
struct CliRun {
    int exitCode = -1;
    QString err;
};

// The program is taken from the folder in GA_BIN_DIR, the same one SimProcess takes the simulator
// from.
QString Cli() { return qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli"); }

// The caller's environment, with the settings file pointed into the test's own folder. The file
// need not exist; a test that wants settings writes it there before the start.
QProcessEnvironment Environment(const QTemporaryDir& dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GASARCHIVE_SETTINGS"), dir.filePath(QStringLiteral("settings.ini")));
    return env;
}

// Runs "download" with args and blocks until it ends, for tests that need only the result. Those
// that act while it runs use CliProcess.
CliRun RunCli(const QTemporaryDir& dir, const QStringList& args)
{
    QProcess cli;
    cli.setProcessEnvironment(Environment(dir));
    cli.start(Cli(), QStringList{"download"} + args);
    CliRun run;
    // A minute is the limit for a whole download. After kill() the second wait lets the process
    // really end before its QProcess is destroyed.
    if (!cli.waitForFinished(60000)) {
        cli.kill();
        cli.waitForFinished();
        return run;
    }
    // After a crash exitCode() means nothing, so it is replaced by -1, which no test expects.
    run.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.err = QString::fromLocal8Bit(cli.readAllStandardError());
    return run;
}

// A file that cannot be opened reads as empty. Where the difference between a missing and an empty
// file matters, the test asks QFile::exists() as well.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The table a complete download of image decodes to, header row first.
TableRows ExpectedTable(const QByteArray& image)
{
    // Starts with the header row because ReadTableFile() gives it back as a row too, and the two
    // tables are compared whole.
    TableRows rows{{QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")}};
    const QStringList lines = ExpectedLines(image);
    TableRow row;
    // The last line is left out: ExpectedLines() gives 8191 records and then "System info", which
    // is no record. Lines that decode to anything but a row are dropped, so empty slots add
    // nothing.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (DecodeArchiveLine(lines[i], SystemDecimalPoint(), row) == LineKind::Row)
            rows.push_back(row);
    return rows;
}

// A pattern archive with some empty slots, as a real one has.
QByteArray ArchiveWithGaps()
{
    // Records are 8 bytes long. 64 bytes from 800 blank records 100 to 107, a hole in the middle;
    // 5536 bytes from 60000 blank records 7500 to 8191, the unused end. Each piece is replaced by
    // one of equal length, so the image stays 65536 bytes.
    QByteArray image = PatternArchive();
    image.replace(800, 64, QByteArray(64, char(0xFF)));
    image.replace(60000, 5536, QByteArray(5536, char(0xFF)));
    return image;
}

// A download running in the background, its standard error read as it comes.
struct CliProcess {
    // Members are public because the tests look at the state of the process and at the collected
    // text directly.
    QProcess process;
    // Everything read so far. It is never cleared, so a later WaitFor() also finds text that came
    // earlier.
    QByteArray err;

    // Returns without waiting for the start; WaitFor() or Finish() does the waiting.
    void Start(const QTemporaryDir& dir, const QStringList& args)
    {
        process.setProcessEnvironment(Environment(dir));
        process.start(Cli(), QStringList{"download"} + args);
    }
    // Waits until standard error holds text (or the process ends, or time runs out).
    bool WaitFor(const QByteArray& text, int limitMs = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        // The search runs over all the text gathered, so a message split between two reads is
        // still found. A process that has ended stops the loop early instead of using up the
        // limit.
        while (!err.contains(text) && clock.elapsed() < limitMs && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(20);
            err += process.readAllStandardError();
        }
        // Output that came just before the end may still be unread when the loop stops on the
        // process state.
        err += process.readAllStandardError();
        return err.contains(text);
    }
    // Sends what Ctrl-C sends in a terminal, and to this process alone.
    void Interrupt() { SignalProcess(process, SIGINT); }
    // The exit code once it has ended, or -1.
    int Finish(int limitMs)
    {
        // Running out of time and crashing both give -1. A process that is still running is left
        // so, and the destructor ends it.
        if (!process.waitForFinished(limitMs) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        // Takes in the last messages, so a test may search err after this call.
        err += process.readAllStandardError();
        return process.exitCode();
    }
    // A failed QVERIFY returns from the test at once, so the download has to be ended here and not
    // at the end of the test.
    ~CliProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};
}  // namespace

// Runs the real program against a simulator on a pseudo-terminal. Each test has its own temporary
// folder with the archive, the link to the device, the settings and the output files, so no test
// depends on another. Most compare the raw file with the start of the image, because blocks come
// in address order and an unfinished download leaves a prefix. RunCli() serves the runs left to
// end by themselves, CliProcess the ones interrupted on the way.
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
        // Both outputs are asked for: the raw file checks the bytes that came over the line, the
        // table checks the decoding of them.
        const CliRun run = RunCli(dir, {"--port", sim.Link(), "--baud", "115200", "--raw", raw, "--out", out});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains(QStringLiteral("Получено: 64 KБ")));
        QCOMPARE(ReadAll(raw), image);
        TableRows rows;
        QString error;
        QVERIFY2(ReadTableFile(out, rows, &error), qPrintable(error));
        const TableRows expected = ExpectedTable(image);
        // Compared before the contents, because a failure here prints both row counts while the
        // next check can only say false.
        QCOMPARE(rows.size(), expected.size());
        QVERIFY(rows == expected);
    }

    // settings.ini names the port, its rate and the retries when the arguments do not.
    void fromSettings_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("port and rate") << QStringList() << QByteArray("BaudRate=115200\r\n") << QStringList() << 0;
        // The reply to request 20 is cut short; the one retry from the settings must mend it, or
        // the exit code would be 4.
        QTest::newRow("retries") << QStringList{"--fault", "short@20"} << QByteArray("Retries=1\r\n") << QStringList()
                                 << 0;
        // The same fault and setting, but the argument 0 takes the retry away, so the download
        // stops with 4.
        QTest::newRow("--retries over the setting")
            << QStringList{"--fault", "short@20"} << QByteArray("Retries=1\r\n") << QStringList{"--retries", "0"} << 4;
    }
    void fromSettings()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(QByteArray, keys);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        SimProcess sim;
        const QByteArray image = PatternArchive();
        QVERIFY(sim.Start(dir, image, simArgs));
        QFile settings(dir.filePath("settings.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // The keys of the row follow Addr directly and so belong to the [Port] section too.
        settings.write("[Port]\r\nAddr=" + QFile::encodeName(sim.Link()) + "\r\n" + keys);
        settings.close();
        const QString raw = dir.filePath("raw.bin");
        const CliRun run = RunCli(dir, args + QStringList{"--raw", raw, "--out", dir.filePath("t.csv")});
        QCOMPARE(run.exitCode, exitCode);
        if (exitCode == 0)
            QCOMPARE(ReadAll(raw), image);
        // The retry must be announced exactly when one was made. In the third row the settings
        // name Retries, but the argument overrides them and the exit code is 4, so the message
        // must be absent.
        QCOMPARE(run.err.contains(QStringLiteral("Повторный запрос 1 из 1.")),
                 keys.contains("Retries") && exitCode == 0);
    }

    void endings_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<bool>("portMissing");
        QTest::addColumn<int>("retries");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("rawBytes");  // -1: no raw file
        QTest::addColumn<QString>("message");
        // The fixed line shown when the port fails or when not even the first reply is good.
        const QString port = QStringLiteral("Проверьте порт!");
        QTest::newRow("missing port") << QStringList() << true << 0 << 3 << -1
                                      << "Порт закрыт. Не удалось инициировать опрос концентрации.";
        // Requests count from 0, so a fault at 10 leaves blocks 0 to 9 whole: 10 * 128 = 1280
        // bytes.
        QTest::newRow("short reply") << QStringList{"--fault", "short@10"} << false << 0 << 4 << 10 * 128
                                     << "ответ короче 133 байт (пришло 132)";
        // Nothing was received, so there must be no raw file, not even an empty one.
        QTest::newRow("short first reply") << QStringList{"--fault", "short@0"} << false << 0 << 4 << -1 << port;
        QTest::newRow("long reply") << QStringList{"--fault", "long@10"} << false << 0 << 4 << 10 * 128
                                    << "ответ длиннее 133 байт";
        QTest::newRow("pause in a reply")
            << QStringList{"--fault", "pause@10"} << false << 0 << 4 << 10 * 128 << "пауза дольше 200 мс внутри ответа";
        QTest::newRow("noise") << QStringList{"--fault", "garbage@10"} << false << 0 << 4 << 10 * 128
                               << "неверная контрольная сумма";
        // The line drops at request 300, after 300 * 128 = 38400 bytes.
        QTest::newRow("hangup") << QStringList{"--fault", "hangup@300"} << false << 0 << 4 << 300 * 128 << port;
        // The address in the message is the block number times 128: 10 * 128 = 1280 = 0x0500. The
        // fault strikes one request only, so the repeated one succeeds and the archive is
        // complete.
        QTest::newRow("short reply, a retry")
            << QStringList{"--fault", "short@10"} << false << 1 << 0 << 65536
            << "Блок 10 (адрес 0x0500): ответ короче 133 байт (пришло 132). Повторный запрос 1 из 1.";
        QTest::newRow("long reply, a retry")
            << QStringList{"--fault", "long@10"} << false << 1 << 0 << 65536 << "Повторный запрос 1 из 1.";
        QTest::newRow("pause in a reply, retries")
            << QStringList{"--fault", "pause@10"} << false << 3 << 0 << 65536 << "Повторный запрос 1 из 3.";
        QTest::newRow("noise, a retry") << QStringList{"--fault", "garbage@10"} << false << 1 << 0 << 65536
                                        << "Повторный запрос 1 из 1.";
        // Retries mend a bad reply but not a lost port: the exit code and the bytes kept are those
        // of the row without retries, save for the cause shown.
        QTest::newRow("hangup, retries") << QStringList{"--fault", "hangup@300"} << false << 2 << 4 << 300 * 128
                                         << "связь с портом потеряна";
        // The framing is judged on the first request, which is asked again when its reply fails the check.
        QTest::newRow("noise first") << QStringList{"--fault", "garbage@0"} << false << 0 << 0 << 65536 << "Выполнено!";
        QTest::newRow("no checksum") << QStringList{"--no-crc"} << false << 0 << 0 << 65536
                                     << "Ответы прибора не содержат контрольной суммы: проверяется только их длина.";
        // Without a checksum, noise can be told only by asking the first block twice and
        // comparing. The two replies differ, and with no retry left the download ends before it
        // has kept a block.
        QTest::newRow("no checksum, noise first") << QStringList{"--no-crc", "--fault", "garbage@0"} << false << 0 << 4
                                                  << -1 << "ответы на один и тот же запрос различаются";
        QTest::newRow("no checksum, noise first, a retry")
            << QStringList{"--no-crc", "--fault", "garbage@0"} << false << 1 << 0 << 65536
            << "Ответы прибора не содержат контрольной суммы";
        // The first block is asked for twice to judge the framing, which shifts the count by one:
        // request 30 is for block 29, so blocks 0 to 28 are kept, 29 * 128 = 3712 bytes.
        QTest::newRow("no checksum, long reply")
            << QStringList{"--no-crc", "--fault", "long@30"} << false << 0 << 4 << 29 * 128 << "ответ длиннее 133 байт";
    }
    void endings()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(bool, portMissing);
        QFETCH(int, retries);
        QFETCH(int, exitCode);
        QFETCH(int, rawBytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        SimProcess sim;
        const QByteArray image = PatternArchive();
        QVERIFY(sim.Start(dir, image, simArgs));
        // A name in the temporary folder that nothing creates. The simulator runs all the same, so
        // the wrong port is the only difference.
        const QString port = portMissing ? dir.filePath("absent") : sim.Link();
        const QString raw = dir.filePath("raw.bin");
        // The retries are passed in every row, 0 included, so no row leans on a default.
        const CliRun run = RunCli(dir,
                                  {"--port", port, "--baud", "57600", "--retries", QString::number(retries), "--raw",
                                   raw, "--out", dir.filePath("t.tx1")});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // 3 is a port that did not open, 4 a download that broke off.
        if (exitCode == 3 || exitCode == 4) {
            // The cause, beside the fixed lines: the port and its rate.
            QVERIFY2(run.err.contains(QStringLiteral("Порт %1, 57600 бод").arg(port)), qPrintable(run.err));
        }
        // Expecting no file is stricter than expecting no bytes, since ReadAll() gives an empty
        // array for both.
        if (rawBytes < 0) {
            QVERIFY(!QFile::exists(raw));
        } else {
            QCOMPARE(ReadAll(raw), image.left(rawBytes));
        }
    }

    // Ctrl-C while a reply is on its way, then a new download at once: the first lets
    // that reply in before it lets the port go, so the second reads the archive as it
    // is. The second is interrupted in turn once it has 32 blocks, enough to compare.
    void interruptThenDownloadAtOnce_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("9600, on time") << 9600 << 0;
        // The late reply is the dangerous one: still on its way when the second download begins,
        // it could be taken for the answer to that download's first request.
        QTest::newRow("9600, 2 s late") << 9600 << 2000;
        QTest::newRow("115200, 1.5 s late") << 115200 << 1500;
    }
    void interruptThenDownloadAtOnce()
    {
        QFETCH(int, baud);
        QFETCH(int, delayMs);
        QTemporaryDir dir;
        SimProcess sim;
        const QByteArray image = ArchiveWithGaps();
        // Reply 32 is the one asked for as block 31 comes in, when "(16/256)" is shown.
        QVERIFY(sim.Start(dir, image,
                          {"--baud", QString::number(baud), "--delay-at", QStringLiteral("32:%1").arg(delayMs)}));
        // Shared by both runs, so the second meets the same port at the same rate.
        const QStringList args{"--port", sim.Link(), "--baud", QString::number(baud)};
        QElapsedTimer clock;
        {
            // The block ends the first process and its object before the second starts on the same
            // port.
            CliProcess first;
            first.Start(dir, args + QStringList{"--raw", dir.filePath("first.bin")});
            // Progress is counted in pages of 256 bytes, so 16 pages are 32 blocks, 0 to 31, and
            // request 32 is the one now waiting.
            QVERIFY(first.WaitFor("(16/256)"));
            first.Interrupt();
            clock.start();
            // 130 is the usual code for an end by Ctrl-C: 128 plus 2, the number of SIGINT.
            QCOMPARE(first.Finish(10000), 130);
            // The hint to press Ctrl-C again shows that the program took the waiting path.
            QVERIFY2(first.err.contains(QByteArray("Ctrl-C ещё раз")), first.err.constData());
        }
        // Only reported, not checked, because the time depends on the delay and the rate of the
        // row.
        qInfo("the first download let the port go %lld ms after Ctrl-C", clock.elapsed());
        CliProcess second;
        second.Start(dir, args + QStringList{"--raw", dir.filePath("second.bin")});
        QVERIFY(second.WaitFor("(16/256)"));
        second.Interrupt();
        QCOMPARE(second.Finish(10000), 130);
        // A stray first reply would make the second download complain about the port at its very
        // start.
        QVERIFY2(!second.err.contains(QByteArray("Проверьте порт!")), second.err.constData());
        const QByteArray got = ReadAll(dir.filePath("second.bin"));
        // Without a least size the next comparison would pass on an empty file, since left(0) is
        // empty too. 32 * 128 = 4096 bytes are certain once "(16/256)" has been shown.
        QVERIFY(got.size() >= 32 * 128);
        QCOMPARE(got, image.left(got.size()));
    }

    // A reply 20 s late keeps the first Ctrl-C waiting; the second ends it at once.
    void secondInterruptEndsAtOnce()
    {
        QTemporaryDir dir;
        SimProcess sim;
        // Reply 32 comes 20000 ms late, far beyond the times checked below, so an early end can
        // only come from the second Ctrl-C.
        QVERIFY(sim.Start(dir, PatternArchive(), {"--baud", "115200", "--delay-at", "32:20000"}));
        CliProcess cli;
        cli.Start(dir, {"--port", sim.Link()});
        QVERIFY(cli.WaitFor("(16/256)"));
        cli.Interrupt();
        // The second signal must wait for this text; sent sooner, it could arrive before the first
        // had been dealt with.
        QVERIFY(cli.WaitFor("Ctrl-C ещё раз"));
        // Half a second on, the program must still be running, or the test would measure an end
        // that the first Ctrl-C had brought about.
        QTest::qWait(500);
        QCOMPARE(cli.process.state(), QProcess::Running);
        QElapsedTimer clock;
        clock.start();
        cli.Interrupt();
        QCOMPARE(cli.Finish(2000), 130);
        // Measured from the second signal. Finish() allows 2 s so that a slow end fails here on
        // the time and not there as -1.
        QVERIFY(clock.elapsed() < 1000);
    }

    // One Ctrl-C in an ordinary download with no delayed reply: what was received must be kept,
    // both raw and as a table.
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
        // Ends on the text, on 20 s or on the death of the process, so a download that fails early
        // does not hold the test up.
        while (!err.contains("(16/256)") && clock.elapsed() < 20000 && cli.state() == QProcess::Running) {
            cli.waitForReadyRead(100);
            err += cli.readAllStandardError();
        }
        QVERIFY(err.contains("(16/256)"));
        QVERIFY(SignalProcess(cli, SIGINT));
        QVERIFY(cli.waitForFinished(5000));
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), 130);
        const QByteArray got = ReadAll(raw);
        // Together these four checks say that the file holds at least the 32 blocks shown, that
        // the download really stopped short, that no block was written in part, and that what is
        // there is the start of the archive.
        QVERIFY(got.size() >= 32 * 128);
        QVERIFY(got.size() < image.size());
        QCOMPARE(got.size() % 128, 0);
        QCOMPARE(got, image.left(got.size()));
        // The table is written from the partial data as well.
        QVERIFY(QFile::exists(dir.filePath("t.tx1")));
    }

    // The modem lines and the trace: the arguments over settings.ini's, and what the
    // trace says of them (a pseudo-terminal has no modem lines to raise).
    void linesAndTrace_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("trace");  // the file the trace is in
        QTest::addColumn<QString>("dtr");
        QTest::addColumn<QString>("rts");
        // Rts is not set anywhere in this row, and the trace must then give it as 0.
        QTest::newRow("from settings.ini, relative to its folder")
            << QByteArray("Trace=trace.txt\r\nDtr=1\r\n") << QStringList() << "trace.txt"
            << "1"
            << "0";
        // All three are overridden, with Dtr turned from 1 to 0, so a value taken from the
        // settings by mistake would show.
        QTest::newRow("arguments over settings.ini")
            << QByteArray("Trace=trace.txt\r\nDtr=1\r\n")
            << QStringList{"--trace", "other.txt", "--dtr", "0", "--rts", "1"} << "other.txt"
            << "0"
            << "1";
        // The settings hold only the port here, so the values can come from nowhere but the
        // arguments.
        QTest::newRow("arguments alone") << QByteArray() << QStringList{"--trace", "t.txt", "--dtr", "1", "--rts", "1"}
                                         << "t.txt"
                                         << "1"
                                         << "1";
    }
    void linesAndTrace()
    {
        QFETCH(QByteArray, keys);
        QFETCH(QStringList, args);
        QFETCH(QString, trace);
        QFETCH(QString, dtr);
        QFETCH(QString, rts);
        QTemporaryDir dir;
        SimProcess sim;
        QVERIFY(sim.Start(dir, PatternArchive()));
        QFile settings(dir.filePath("settings.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Port]\r\nAddr=" + QFile::encodeName(sim.Link()) + "\r\n" + keys);
        settings.close();
        // A relative --trace is the working folder's.
        QProcess cli;
        cli.setProcessEnvironment(Environment(dir));
        // The same folder holds settings.ini, so the trace is looked for in one place in every
        // row, whichever folder its name is relative to.
        cli.setWorkingDirectory(dir.path());
        cli.start(Cli(), QStringList{"download", "--no-history", "--out", dir.filePath("t.tx1")} + args);
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        const QByteArray text = ReadAll(dir.filePath(trace));
        // The line breaks on both sides make this a whole line of the trace. The request is
        // recorded even though a pseudo-terminal refuses it, which is what lets the test see the
        // value chosen.
        QVERIFY2(text.contains("\n# dtr: " + dtr.toLatin1() + " (refused by the driver)\n"),
                 text.left(600).constData());
        QVERIFY(text.contains("\n# rts: " + rts.toLatin1() + " (refused by the driver)\n"));
        QVERIFY(text.contains("\n# end: complete, "));
        // When the argument names another file, the one in the settings must not be created as
        // well.
        if (trace != QLatin1String("trace.txt"))
            QVERIFY(!QFile::exists(dir.filePath("trace.txt")));
    }

    // The adapter pulled out: exit code 4 at once, with the cause; the trace shows how
    // long after the last request the download ended. Plugged in again, a download works.
    void unplugThenDownloadAgain()
    {
        QTemporaryDir dir;
        const QByteArray image = PatternArchive();
        SimProcess pulled;
        // The device vanishes at request 20, which is block 20 at 20 * 128 = 2560 = 0x0A00, the
        // address expected in the message.
        QVERIFY(pulled.Start(dir, image, {"--fault", "unplug@20", "--baud", "115200"}));
        const QString trace = dir.filePath("trace.txt");
        const CliRun run = RunCli(dir, {"--port", pulled.Link(), "--no-history", "--trace", trace});
        QCOMPARE(run.exitCode, 4);
        QVERIFY2(run.err.contains(QStringLiteral("блок 20 (адрес 0x0A00): связь с портом потеряна (устройство "
                                                 "отключено?).")),
                 qPrintable(run.err));
        // Empty parts are skipped so that the line break at the end of the file does not make
        // lines.last() an empty string.
        const QStringList lines = QString::fromUtf8(ReadAll(trace)).split(u'\n', Qt::SkipEmptyParts);
        // A request line starts with its time and then " > "; the end line gives its time in ms.
        // Both are read from the trace, so their difference leaves out the time the program needs
        // to start and to exit.
        static const QRegularExpression exchange(QStringLiteral("^ *(\\d+) > "));
        static const QRegularExpression end(QStringLiteral("^# end: wrong-length or damaged reply, (\\d+) ms"));
        // -1 means that no such line was found, which the check after the loop refuses.
        qint64 lastRequest = -1;
        qint64 endedAt = -1;
        // Each match overwrites the one before, so the last request in the trace is what remains.
        for (const QString& line : lines) {
            if (const auto m = exchange.match(line); m.hasMatch())
                lastRequest = m.captured(1).toLongLong();
            if (const auto m = end.match(line); m.hasMatch())
                endedAt = m.captured(1).toLongLong();
        }
        QVERIFY(lastRequest >= 0 && endedAt >= lastRequest);
        QVERIFY2(lines.last().startsWith(QStringLiteral("# end: ")), qPrintable(lines.last()));
        qInfo("the command line ended %lld ms after the request that met the unplugged adapter", endedAt - lastRequest);
        // A program that did not notice the loss would go on waiting for a reply; the limit of 10
        // s tells the two apart.
        QVERIFY2(endedAt - lastRequest < 10000, "the download waited for a device that had gone");

        SimProcess back;
        QVERIFY(back.Start(dir, image));
        // The new simulator stands at the same path, as an adapter does when it comes back under
        // its old name.
        QCOMPARE(back.Link(), pulled.Link());
        const QString raw = dir.filePath("raw.bin");
        QCOMPARE(
            RunCli(dir, {"--port", back.Link(), "--no-history", "--raw", raw, "--out", dir.filePath("t.tx1")}).exitCode,
            0);
        QCOMPARE(ReadAll(raw), image);
    }

    // Arguments the program must refuse with exit code 2: a missing value, an unknown option, a
    // word for a number, a negative count. No simulator is started, because none of these runs
    // should reach a port.
    void usage()
    {
        QTemporaryDir dir;
        QCOMPARE(RunCli(dir, {"--baud"}).exitCode, 2);
        QCOMPARE(RunCli(dir, {"--speed", "9600"}).exitCode, 2);
        QCOMPARE(RunCli(dir, {"--baud", "fast"}).exitCode, 2);
        QCOMPARE(RunCli(dir, {"--retries", "-1"}).exitCode, 2);
        QCOMPARE(RunCli(dir, {"--retries", "two"}).exitCode, 2);
        // An empty value is a different case from a missing one, so --trace is tried both ways.
        // The arguments are put in the failure message because the loop has no row names.
        for (const QStringList& args :
             {QStringList{"--dtr", "2"}, QStringList{"--dtr", "on"}, QStringList{"--rts", "-1"},
              QStringList{"--rts", ""}, QStringList{"--trace"}, QStringList{"--trace", ""}})
            QVERIFY2(RunCli(dir, args).exitCode == 2, qPrintable(args.join(u' ')));
    }
};

// Gives the tests a QCoreApplication without a display, enough for QProcess and for the event loop
// that qWait() runs.
QTEST_GUILESS_MAIN(TestCliDownload)
#include "test_cli_download.moc"
