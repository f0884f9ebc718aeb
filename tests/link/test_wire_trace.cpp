// The wire trace: one exchange a line (pure formatting), the bound on its length, and
// the traces of downloads from the simulator: clean, damaged, retried, unplugged, with
// modem lines asked for, replaced by the next download, and a trace file that cannot be
// written (the download goes on without it).
#include "DownloadRig.h"
#include "link/Protocol.h"
#include "link/QtSerialPort.h"
#include "link/WireTrace.h"
#include "link/potok.h"
#include "tests/support/SimProcess.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The values are ints because a byte such as 0xAB does not fit a signed char in a braced list; the
// cast does the narrowing.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

// A file that cannot be opened gives an empty list, which the callers' checks then report.
// Skipping empty parts drops the piece after the final newline, so last() is the last line
// written.
QStringList TraceLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// A match anywhere in the line counts, so patterns meant for the start of a line carry their own
// ^.
QStringList Filtered(const QStringList& lines, const QString& pattern)
{
    const QRegularExpression re(pattern);
    QStringList out;
    for (const QString& line : lines)
        if (re.match(line).hasMatch())
            out << line;
    return out;
}

// "> 01 41 00 00 00 80 F5 E2 <", the request of block.
QString RequestHex(int block)
{
    const auto request = MakeReadRequest(BlockPage(block), BlockHalf(block));
    // The result is the hex text alone; the caller puts the > and < around it.
    return trace::Hex(QByteArray(reinterpret_cast<const char*>(request.data()), int(request.size())));
}

// Release() runs in the destructor's body, while the thread object still exists. The thread is
// destroyed next, and the rig's viewer and sync, which it was given, go last with the base class.
struct Download : DownloadRig {
    std::unique_ptr<potok> thread;
    void Start(const QString& port, const QString& tracePath, int retries = 0, ModemLines lines = {})
    {
        thread = std::make_unique<potok>(viewer, sync, Gate(),
                                         std::make_shared<QtPortOpener>(port, port, 115200, lines), retries);
        // The path has to be set before start(), because the new thread may begin its work at
        // once.
        thread->TraceTo(tracePath);
        thread->start();
    }
    bool Wait(int limitMs)
    {
        // The tests read the trace after this returns true, when the thread has ended and adds no
        // more lines.
        return WaitFor([this] { return thread->isFinished(); }, limitMs);
    }
    ~Download() { Release(); }
};

// Matches a time in milliseconds, padded with spaces, followed by >. Notes start with # and purge
// lines have no >, so neither is counted as an exchange.
const QString kExchange = QStringLiteral("^ *\\d+ > ");

}  // namespace

class TestWireTrace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exchangeLine_data()
    {
        QTest::addColumn<bool>("read");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("lineLost");
        QTest::addColumn<int>("more");
        QTest::addColumn<QString>("line");
        // The time is padded to eight places: 1234 gets four spaces in front. The rows differ in
        // what follows the <.
        const QString request = QStringLiteral("    1234 > 01 41 00 00 00 80 F5 E2 <");
        QTest::newRow("a reply") << true << Bytes({0x01, 0x41, 0x80, 0xAB}) << false << 0
                                 << request + " 01 41 80 AB [4 bytes, 15 ms]";
        QTest::newRow("none") << true << QByteArray() << false << 0 << request + " nothing [0 bytes, 15 ms]";
        // Bytes that came before the line was lost are still shown, and the loss is noted inside
        // the brackets.
        QTest::newRow("line lost partway")
            << true << Bytes({0x01, 0x41}) << true << 0 << request + " 01 41 [2 bytes, 15 ms, line lost]";
        QTest::newRow("more bytes behind it")
            << true << Bytes({0x00}) << false << 3 << request + " 00 [1 bytes, 15 ms] then 3 more bytes";
        // When no reply was read, the byte count and the duration are left out, although the test
        // sets replyMs to 15 here too.
        QTest::newRow("not read") << false << QByteArray() << false << 0 << request + " not read";
    }
    void exchangeLine()
    {
        QFETCH(bool, read);
        QFETCH(QByteArray, reply);
        QFETCH(bool, lineLost);
        QFETCH(int, more);
        QFETCH(QString, line);
        trace::Exchange e;
        e.atMs = 1234;
        e.request = Bytes({0x01, 0x41, 0x00, 0x00, 0x00, 0x80, 0xF5, 0xE2});
        e.read = read;
        e.reply = reply;
        e.replyMs = 15;
        e.lineLost = lineLost;
        e.moreBytes = more;
        QCOMPARE(trace::ExchangeLine(e), line);
    }

    // One download's worth and no more; notes after the limit are still written.
    void bounded()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("trace.txt"));
        WireTrace trace;
        QString why;
        QVERIFY2(trace.Open(path, &why), qPrintable(why));
        ReadResult reply;
        reply.bytes = QByteArray(133, '\x5A');
        // A Request and the Reply after it make one exchange line. The loop runs 100 past the
        // limit, so a trace without a bound would be visibly longer.
        for (int i = 0; i < trace::kExchangeLimit + 100; ++i) {
            trace.Request(QByteArray(8, '\x01'));
            trace.Reply(trace.Elapsed(), reply);
        }
        trace.Note(QStringLiteral("end: complete"));
        // The file is read while the trace is still open, so lines must reach it as they are
        // written and not at closing.
        const QStringList lines = TraceLines(path);
        QCOMPARE(Filtered(lines, kExchange).size(), trace::kExchangeLimit);
        // The two extra lines are the notice that recording has stopped and the end note. The
        // notice comes straight after the last recorded exchange, hence the index kExchangeLimit
        // in the next check.
        QCOMPARE(lines.size(), trace::kExchangeLimit + 2);
        QVERIFY(lines[trace::kExchangeLimit].startsWith(
            QStringLiteral("# %1 exchanges recorded").arg(trace::kExchangeLimit)));
        QCOMPARE(lines.last(), QStringLiteral("# end: complete"));
        // The limit must leave room for a download that asks for each block twice.
        QVERIFY(trace::kExchangeLimit >= 2 * wire::kBlocks);
    }

    void downloads_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<int>("retries");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QList<int>>("blocks");  // the block each exchange line asked for
        QTest::addColumn<int>("damagedAt");      // the exchange line with the damage, -1: none
        QTest::addColumn<QString>("damage");     // what that line's reply part says
        QList<int> all;
        for (int b = 0; b < wire::kBlocks; ++b)
            all << b;
        QList<int> retried = all;
        // Block 5 stands at index 5, and the second 5 goes in at index 6, giving 0 to 5, then 5, 6
        // and so on: the expected order when block 5 is asked for once more.
        retried.insert(6, 5);
        QTest::newRow("clean") << QStringList() << 0 << "complete" << all << -1 << "";
        // Without retries the first bad reply ends the download, so the trace stops after blocks 0
        // to 5, six lines with the damage at index 5. The reply is one byte short of 133.
        QTest::newRow("short reply") << QStringList{"--fault", "short@5"} << 0 << "wrong-length or damaged reply"
                                     << all.mid(0, 6) << 5 << "[132 bytes, ";
        QTest::newRow("long reply") << QStringList{"--fault", "long@5"} << 0 << "wrong-length or damaged reply"
                                    << all.mid(0, 6) << 5 << "[134 bytes, ";
        // The damaged line stays in the trace at index 5, and the repeated request at index 6 must
        // show a good reply.
        QTest::newRow("short reply, retried")
            << QStringList{"--fault", "short@5"} << 1 << "complete" << retried << 5 << "[132 bytes, ";
        // Nothing arrives for block 20, yet the end reason is the same as for a reply of the wrong
        // length.
        QTest::newRow("unplugged") << QStringList{"--fault", "unplug@20"} << 0 << "wrong-length or damaged reply"
                                   << all.mid(0, 21) << 20 << "< nothing [0 bytes, ";
    }
    void downloads()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(int, retries);
        QFETCH(QString, end);
        QFETCH(QList<int>, blocks);
        QFETCH(int, damagedAt);
        QFETCH(QString, damage);
        QTemporaryDir dir;
        SimProcess sim;
        const QByteArray image = PatternArchive();
        QVERIFY(sim.Start(dir, image, simArgs));
        const QString path = dir.filePath(QStringLiteral("trace.txt"));
        // Declared after the simulator and the folder, the download is destroyed before them.
        Download d;
        d.Start(sim.Link(), path, retries);
        QVERIFY(d.Wait(60000));
        QCOMPARE(d.viewer.console.value(0), QStringLiteral("Обмен с прибором записывается в ") + path);

        // value(0) gives an empty string for an empty list, so a missing trace fails the check
        // instead of stopping the program.
        const QStringList lines = TraceLines(path);
        // The port's settings at the top.
        QVERIFY2(lines.value(0).startsWith(QStringLiteral("# GasArchive ")), qPrintable(lines.value(0)));
        // These are compared as whole lines. The port line has the name the download was given and
        // the device line has sim.Path(). The dtr line is expected even though this test asks for
        // no modem lines.
        for (const QString& header :
             {QStringLiteral("# port: ") + sim.Link(),
              QStringLiteral("# line: 115200 baud, 8 data bits, no parity, 1 stop bit, no "
                             "flow control"),
              QStringLiteral("# retries: %1").arg(retries), QStringLiteral("# device: ") + sim.Path(),
              QStringLiteral("# low latency: not offered by the driver"),
              QStringLiteral("# dtr: 0 (refused by the driver)")})
            QVERIFY2(lines.contains(header),
                     qPrintable(header + QStringLiteral(" not in\n") + lines.mid(0, 12).join(u'\n')));
        QVERIFY2(QRegularExpression(QStringLiteral("^# end: %1, \\d+ ms from opening$").arg(end))
                     .match(lines.last())
                     .hasMatch(),
                 qPrintable(lines.last()));

        // One exchange a line, in order, each request as the wire carried it and each good
        // reply the block's 133 bytes.
        const QStringList exchanges = Filtered(lines, kExchange);
        // The sizes are compared first because the code below indexes both lists with the same i.
        QCOMPARE(exchanges.size(), blocks.size());
        // Starting at -1 lets the first exchange begin at 0 ms. Equal times are allowed, as two
        // exchanges can fall in the same millisecond.
        qint64 lastMs = -1;
        for (qsizetype i = 0; i < exchanges.size(); ++i) {
            const QString& line = exchanges[i];
            const qint64 atMs = line.section(u'>', 0, 0).trimmed().toLongLong();
            QVERIFY(atMs >= lastMs);
            lastMs = atMs;
            QVERIFY2(line.contains(QStringLiteral("> ") + RequestHex(blocks[i]) + QStringLiteral(" <")),
                     qPrintable(line));
            // A damaged line still had its time and request checked above; its reply part is
            // compared with the damage text after the loop.
            if (i == damagedAt)
                continue;
            const int b = blocks[i];
            // Block b starts at b * 128 in the image, so block 5 begins at byte 640.
            const QByteArray reply = MakeReply(reinterpret_cast<const uint8_t*>(image.constData()) + b * 128);
            QVERIFY2(line.contains(QStringLiteral("< ") + trace::Hex(reply) + QStringLiteral(" [133 bytes, ")),
                     qPrintable(QString::number(i) + u' ' + line));
        }
        if (damagedAt >= 0)
            QVERIFY2(exchanges[damagedAt].contains(damage), qPrintable(exchanges[damagedAt]));
        // What the operator saw, in its place.
        for (const QString& logged : d.viewer.console)
            QVERIFY2(lines.contains(QStringLiteral("# log: ") + logged), qPrintable(logged));
        // One retry after one bad reply leaves exactly two purge lines in the whole trace.
        if (retries > 0)
            QCOMPARE(Filtered(lines, QStringLiteral("^ *\\d+ purge$")).size(), 2);
    }

    // Asked-for modem lines are in the trace with what the driver made of them; a
    // pseudo-terminal has none, and the download goes on all the same.
    void modemLines()
    {
        QTemporaryDir dir;
        SimProcess sim;
        QVERIFY(sim.Start(dir, PatternArchive()));
        const QString path = dir.filePath(QStringLiteral("trace.txt"));
        Download d;
        // The first flag is dtr and the second rts. Asking for rts off is reported too, as rts: 0.
        d.Start(sim.Link(), path, 0, ModemLines{true, false});
        QVERIFY(d.Wait(60000));
        QCOMPARE(d.thread->Result(), DownloadResult::Complete);
        const QStringList lines = TraceLines(path);
        QVERIFY(lines.contains(QStringLiteral("# dtr: 1 (refused by the driver)")));
        QVERIFY(lines.contains(QStringLiteral("# rts: 0 (refused by the driver)")));
    }

    // Each download replaces the trace; one that cannot be written costs nothing else.
    void replacedOrRefused()
    {
        QTemporaryDir dir;
        SimProcess sim;
        QVERIFY(sim.Start(dir, PatternArchive()));
        const QString path = dir.filePath(QStringLiteral("trace.txt"));
        for (int round = 0; round < 2; ++round) {
            // The download lives inside the loop, so the first one is gone before the second opens
            // the same port and trace.
            Download d;
            d.Start(sim.Link(), path);
            QVERIFY(d.Wait(60000));
            QCOMPARE(d.thread->Result(), DownloadResult::Complete);
        }
        const QStringList lines = TraceLines(path);
        // Appending would leave two headers and twice the exchanges.
        QCOMPARE(Filtered(lines, QStringLiteral("^# GasArchive ")).size(), 1);
        QCOMPARE(Filtered(lines, kExchange).size(), wire::kBlocks);

        // A folder cannot be opened for writing whatever the user's rights, so this refusal also
        // works when the tests run as root.
        const QString folder = dir.filePath(QStringLiteral("a-folder"));
        QVERIFY(QDir().mkpath(folder));
        Download d;
        d.Start(sim.Link(), folder);
        QVERIFY(d.Wait(60000));
        QCOMPARE(d.thread->Result(), DownloadResult::Complete);
        // The warning is the one line on the console; the download itself still completes.
        QCOMPARE(d.viewer.console.size(), 1);
        QVERIFY2(d.viewer.console[0].startsWith(QStringLiteral("Обмен с прибором не записывается: ") + folder),
                 qPrintable(d.viewer.console[0]));
    }

    // No trace asked for: no file, no line.
    void offByDefault()
    {
        QTemporaryDir dir;
        SimProcess sim;
        QVERIFY(sim.Start(dir, PatternArchive()));
        Download d;
        d.Start(sim.Link(), QString());
        QVERIFY(d.Wait(60000));
        QVERIFY(d.viewer.console.isEmpty());
        // QDir::System lets the listing include entries that are not regular files, such as a link
        // to a terminal. Sorting by name fixes the order for the comparison.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System, QDir::Name),
                 (QStringList{"archive.bin", "tty-sim"}));
    }
};

QTEST_GUILESS_MAIN(TestWireTrace)
#include "test_wire_trace.moc"
