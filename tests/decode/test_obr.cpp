// The decoding thread against a fake viewer on the main thread: rows, progress, the
// ending (done and chart, stop, a line that is not a record, the viewer gone).
#include "FakeObrViewer.h"
#include "common/SyncChannel.h"
#include "decode/ArchiveLines.h"
#include "decode/ArchiveRecord.h"
#include "decode/LineDecoder.h"
#include "decode/obr.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <atomic>

namespace {

// Runs one pass to its end while the main thread serves the viewer's calls.
struct Pass {
    // Must stay above sync, which takes its address: members are built in the order they are
    // declared and destroyed in reverse, so the context outlives the pass's own hold on the
    // channel.
    QObject context;
    std::shared_ptr<SyncChannel> sync = std::make_shared<SyncChannel>(&context);
    // Atomic because the hooks of a test clear it while the decoding thread is running.
    std::atomic<bool> running{true};
    StopToken stop;
    FakeObrViewer viewer;

    // Returns true if the thread ended by itself. The viewer's results are to be read only after
    // that, when nothing writes to them any longer.
    bool Run()
    {
        obr thread(viewer, sync, RunGate(running, stop));
        QEventLoop loop;
        // Connected before start(), so even a pass that ends at once is noticed: finished comes
        // from the other thread, and the quit it causes waits in the queue until the loop runs.
        QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
        // A guard against a hung pass, not a measurement.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        thread.start();
        // A bare wait() here would block the main thread, and the viewer's calls that the pass
        // depends on would not be served.
        loop.exec();
        const bool ended = thread.wait(1000);
        return ended;
    }
};

// Sixteen hex digits for eight bytes. Record(3) is 0300C30000041603: 3 tenths with the low byte
// first, then 3 | 3 << 6 = 0xC3, minute 0, hour 0, day 4, the fixed 16 and flags 3.
QString Record(int i)
{
    // A valid record whose concentration and second vary with i.
    const int tenths = i % 65536;
    const int flags = i % 5;  // bare, threshold 1, threshold 2, both, failure
    // Each byte is padded to two digits, since a shorter one would shift all that follow. The
    // seconds stay below 60 and so fit in six bits, which leaves the upper two free for i % 4.
    return QStringLiteral("%1%2%3%4%5%6%7%8")
        .arg(tenths & 0xFF, 2, 16, QLatin1Char('0'))
        .arg(tenths >> 8, 2, 16, QLatin1Char('0'))
        .arg(i % 60 | (i % 4) << 6, 2, 16, QLatin1Char('0'))
        .arg(i / 60 % 60, 2, 16, QLatin1Char('0'))
        .arg(i / 3600 % 24, 2, 16, QLatin1Char('0'))
        .arg(1 + i % 28, 2, 16, QLatin1Char('0'))
        .arg(0x16, 2, 16, QLatin1Char('0'))
        .arg(flags == 4 ? 4 : flags, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// What the command line's decoding makes of the same lines: the same walk, so the same
// rows, and the line it stopped at.
DecodedLines CommandLineDecoding(const QStringList& lines)
{
    DecodedLines decoded = DecodeLines(lines, true, SystemDecimalPoint());
    // The viewer gets rows without a header, so it has to go before the two results can be
    // compared. This relies on a header being there even when the list of lines is empty.
    decoded.rows.erase(decoded.rows.begin());  // the header row
    return decoded;
}

// Decodes the first count lines one by one, with no batches and no thread. Empty markers add
// nothing, so the result may be shorter than count; the caller chooses count so that the closing
// line or a bad line stays out.
TableRows Expected(const QStringList& lines, qsizetype count)
{
    TableRows rows;
    for (qsizetype i = 0; i < count; ++i) {
        TableRow row;
        if (DecodeArchiveLine(lines.at(i), SystemDecimalPoint(), row) == LineKind::Row)
            rows.push_back(row);
    }
    return rows;
}

}  // namespace

class TestObr : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The steps are one fewer than the lines, and not below 0, because the closing line is not
    // counted while empty markers are. In the last case 6 lines give 5 steps but only 2 rows.
    void completes_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("steps");
        const QString info = QString::fromUtf16(kSystemInfoLine);
        const QString empty = QString::fromUtf16(kEmptyRecordLine);
        QTest::newRow("empty buffer") << QStringList() << 0 << 0;
        QTest::newRow("closing line only") << QStringList{info} << 0 << 0;
        QTest::newRow("empty markers only") << QStringList{empty, empty, empty, info} << 0 << 3;
        QTest::newRow("one record") << QStringList{QStringLiteral("D204451E491C1B03"), info} << 1 << 1;
        // The second line would give a row anywhere else, as the last case shows. It is left out
        // here for its position, not its content.
        QTest::newRow("closing line never decoded, whatever it holds")
            << QStringList{QStringLiteral("D204451E491C1B03"), QStringLiteral("7B002DC70E092301")} << 1 << 1;
        QTest::newRow("closing line not a record is not examined")
            << QStringList{QStringLiteral("D204451E491C1B03"), QStringLiteral("garbage")} << 1 << 1;
        QTest::newRow("markers between records")
            << QStringList{empty, QStringLiteral("D204451E491C1B03"), empty, QStringLiteral("7B002DC70E092301"), empty,
                           info}
            << 2 << 5;
    }
    void completes()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, rows);
        QFETCH(int, steps);
        Pass pass;
        pass.viewer.lines = lines;
        QVERIFY(pass.Run());
        QCOMPARE(pass.viewer.rows.size(), std::size_t(rows));
        // The clamp turns the -1 of an empty list into 0.
        QCOMPARE(pass.viewer.rows, Expected(lines, std::max<qsizetype>(0, lines.size() - 1)));
        QCOMPARE(pass.viewer.steps, steps);
        const DecodedLines decoded = CommandLineDecoding(lines);
        QCOMPARE(decoded.rows, pass.viewer.rows);
        // -1 stands for no bad line; 0 would mean the very first one.
        QCOMPARE(decoded.notRecord, qsizetype(-1));
        QCOMPARE(pass.viewer.doneCount, 1);
        QCOMPARE(pass.viewer.chartCount, 1);
        QVERIFY(!pass.viewer.wrongThread);
    }

    void workedExampleRow()
    {
        Pass pass;
        pass.viewer.lines = {QStringLiteral("D204451E491C1B03"), QString::fromUtf16(kSystemInfoLine)};
        QVERIFY(pass.Run());
        QCOMPARE(pass.viewer.rows.size(), std::size_t(1));
        // The bytes D2 04, low one first, are 0x04D2 = 1234 tenths, hence 123,4. The closing flags
        // 03 mean both thresholds, and only the second is named in the text.
        const QString concentration = QStringLiteral("123,4 (Порог 2)").replace(u',', SystemDecimalPoint());
        QCOMPARE(pass.viewer.rows[0],
                 (TableRow{QStringLiteral("28.11.2014 09:30:05"), concentration, QStringLiteral("этанол")}));
    }

    void fullDownloadInOrderAndGrouped()
    {
        Pass pass;
        QStringList lines;
        // Indexes 3, 10, 17 and so on are markers: 1170 of the 8191 lines, which leaves 7021 rows.
        // Steps must still count all 8191.
        for (int i = 0; i < 8191; ++i)
            lines.append(i % 7 == 3 ? QString::fromUtf16(kEmptyRecordLine) : Record(i));
        lines.append(QString::fromUtf16(kSystemInfoLine));
        pass.viewer.lines = lines;
        QVERIFY(pass.Run());
        QCOMPARE(pass.viewer.rows, Expected(lines, 8191));
        QCOMPARE(pass.viewer.steps, 8191);  // N - 1: the bar ends one step short of its maximum
        QCOMPARE(pass.viewer.doneCount, 1);
        QCOMPARE(pass.viewer.chartCount, 1);
        // Grouped hand-over: far fewer calls than rows.
        QVERIFY2(pass.viewer.putCalls <= 8191 / obr::kBatchLines + 2,
                 qPrintable(QString::number(pass.viewer.putCalls)));
    }

    void notRecordEndsQuietly_data()
    {
        QTest::addColumn<int>("badAt");
        QTest::addColumn<int>("lineCount");
        QTest::newRow("first line") << 0 << 10;
        QTest::newRow("third line") << 2 << 10;
        // The bad line falls inside the second batch, so the five rows gathered since the first
        // hand-over must still reach the viewer.
        QTest::newRow("after a full batch") << obr::kBatchLines + 5 << obr::kBatchLines + 20;
        // Of 11 lines the closing one has index 10, so 9 is the last index that is decoded.
        QTest::newRow("last examined line") << 9 << 11;
    }
    void notRecordEndsQuietly()
    {
        QFETCH(int, badAt);
        QFETCH(int, lineCount);
        Pass pass;
        QStringList lines;
        for (int i = 0; i < lineCount - 1; ++i)
            lines.append(i == badAt ? QStringLiteral("not a record at all") : Record(i));
        lines.append(QString::fromUtf16(kSystemInfoLine));
        pass.viewer.lines = lines;
        QVERIFY(pass.Run());
        // Rows before the bad line are kept; valid records after it must not appear.
        QCOMPARE(pass.viewer.rows, Expected(lines, badAt));
        QCOMPARE(pass.viewer.steps, badAt + 1);  // the bad line was examined
        const DecodedLines decoded = CommandLineDecoding(lines);
        QCOMPARE(decoded.rows, pass.viewer.rows);
        QCOMPARE(decoded.notRecord, qsizetype(badAt));
        QCOMPARE(pass.viewer.doneCount, 0);
        QCOMPARE(pass.viewer.chartCount, 0);
    }

    void stopBeforeTheFirstLine()
    {
        Pass pass;
        pass.viewer.lines = {Record(1), Record(2), QString::fromUtf16(kSystemInfoLine)};
        // Cleared as the lines are handed over, so the pass already has records to decode and must
        // check for a stop before the first of them.
        pass.viewer.onTakeLines = [&] { pass.running = false; };
        QVERIFY(pass.Run());
        QCOMPARE(pass.viewer.rows.size(), std::size_t(0));
        QCOMPARE(pass.viewer.steps, 0);
        QCOMPARE(pass.viewer.doneCount + pass.viewer.chartCount, 0);
    }

    // The gate is built from both the flag and the token, and either one alone must end the pass
    // in the same way.
    void stopBetweenRecords_data()
    {
        QTest::addColumn<bool>("byToken");
        QTest::newRow("Running cleared") << false;
        QTest::newRow("this run's stop token") << true;
    }
    void stopBetweenRecords()
    {
        QFETCH(bool, byToken);
        Pass pass;
        QStringList lines;
        // Three full batches, so that a missed stop would show up as extra rows and steps.
        for (int i = 0; i < 3 * obr::kBatchLines; ++i)
            lines.append(Record(i));
        lines.append(QString::fromUtf16(kSystemInfoLine));
        pass.viewer.lines = lines;
        // Stop while the first batch is being shown: nothing after it is written.
        pass.viewer.onPutRows = [&](int call) {
            if (call == 1) {
                if (byToken)
                    pass.stop.RequestStop();
                else
                    pass.running = false;
            }
        };
        QVERIFY(pass.Run());
        // The batch being shown when the stop comes is kept whole.
        QCOMPARE(pass.viewer.rows, Expected(lines, obr::kBatchLines));
        QCOMPARE(pass.viewer.steps, obr::kBatchLines);
        QCOMPARE(pass.viewer.doneCount + pass.viewer.chartCount, 0);
    }

    void stopAfterTheLastRecord()
    {
        // Seen after the last row is written: still no "done" and no chart.
        Pass pass;
        // Both rows have to come in a single call: the hook stops the pass at the first one, and a
        // second row handed over separately would be lost.
        pass.viewer.lines = {Record(1), Record(2), QString::fromUtf16(kSystemInfoLine)};
        pass.viewer.onPutRows = [&](int) { pass.running = false; };
        QVERIFY(pass.Run());
        QCOMPARE(pass.viewer.rows.size(), std::size_t(2));
        QCOMPARE(pass.viewer.doneCount + pass.viewer.chartCount, 0);
    }

    void viewerGoneEndsAtOnce()
    {
        Pass pass;
        QStringList lines;
        for (int i = 0; i < 4 * obr::kBatchLines; ++i)
            lines.append(Record(i));
        lines.append(QString::fromUtf16(kSystemInfoLine));
        pass.viewer.lines = lines;
        // The viewer goes away right after the call (a close inside a call would let the
        // pass go on while the call still runs).
        pass.viewer.onPutRows = [&](int) {
            // Queued, so the close runs only once control is back in the event loop, after the
            // current call has returned.
            QMetaObject::invokeMethod(
                &pass.context, [&] { pass.sync->Close(); }, Qt::QueuedConnection);
        };
        QVERIFY(pass.Run());
        QCOMPARE(pass.viewer.putCalls, 1);
        QCOMPARE(pass.viewer.doneCount + pass.viewer.chartCount, 0);
    }

    void viewerGoneBeforeTakeLines()
    {
        Pass pass;
        pass.viewer.lines = {Record(1), QString::fromUtf16(kSystemInfoLine)};
        // Closed before the thread starts. The pass must still finish, not wait for an answer, or
        // Run() would return false.
        pass.sync->Close();
        QVERIFY(pass.Run());
        QCOMPARE(pass.viewer.putCalls, 0);
        QCOMPARE(pass.viewer.steps, 0);
        QCOMPARE(pass.viewer.doneCount, 0);
    }
};

// Creates a QCoreApplication, which the event loop, the timer and the queued calls need; no
// display is required.
QTEST_GUILESS_MAIN(TestObr)
#include "test_obr.moc"
