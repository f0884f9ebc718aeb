// The download through the real QSerialPort binding against the simulator on a
// pseudo-terminal: a full download, each fault's ending, stops, and exclusive use.
#include "RecordingViewer.h"
#include "tests/support/SimProcess.h"
#include "link/QtSerialPort.h"
#include "link/potok.h"

#include <QtTest>

namespace {
struct Download {
    std::atomic<bool> running{true};
    StopToken stop;
    QObject context;
    std::shared_ptr<SyncChannel> sync = std::make_shared<SyncChannel>(&context);
    RecordingViewer viewer;
    std::unique_ptr<potok> thread;

    void Start(const QString& port, int baud = 115200)
    {
        thread = std::make_unique<potok>(viewer, sync, RunGate(running, stop),
                                         std::make_shared<QtPortOpener>(port, baud));
        thread->start();
    }
    bool Wait(int limitMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!thread->isFinished() && clock.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return thread->isFinished();
    }
    bool WaitFor(const std::function<bool()>& condition, int limitMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return condition();
    }
    ~Download()
    {
        sync->Close();
        stop.RequestStop();
    }
};

bool PortOpens(const QString& path)
{
    OpenResult r = QtSerialPort::OpenDevice(path, 9600);
    return r.port != nullptr;
}
}  // namespace

class TestLinkSim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void completeDownload()
    {
        QTemporaryDir dir;
        SimProcess sim;
        const QByteArray image = PatternArchive();
        QVERIFY(sim.Start(dir, image));
        Download d;
        d.Start(sim.Link());
        QVERIFY(d.Wait(20000));
        QVERIFY(d.viewer.console.isEmpty());
        QCOMPARE(d.viewer.lines, ExpectedLines(image));
        QCOMPARE(d.viewer.image, image);
        QCOMPARE(d.viewer.events.mid(256), (QStringList{"processing", "decode"}));
        QVERIFY(PortOpens(sim.Link()));
    }

    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("wrongLength");
        QTest::addColumn<QString>("label");
        QTest::newRow("short") << "short@37" << true << "Получено: 4 KБ";
        QTest::newRow("pause") << "pause@37" << true << "Получено: 4 KБ";
        QTest::newRow("hangup") << "hangup@37" << true << "Получено: 4 KБ";
        QTest::newRow("silent") << "silent@37" << true << "Получено: 4 KБ";
        // A reply of the right length is taken whatever it holds.
        QTest::newRow("garbage") << "garbage@37" << false << "";
        // The surplus byte stays queued and begins the next reply.
        QTest::newRow("long") << "long@37" << false << "";
    }
    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(bool, wrongLength);
        QFETCH(QString, label);
        QTemporaryDir dir;
        SimProcess sim;
        const QByteArray image = PatternArchive();
        QVERIFY(sim.Start(dir, image, {"--fault", fault}));
        Download d;
        d.Start(sim.Link());
        QVERIFY(d.Wait(40000));  // a silent instrument takes 27.1 s to give up
        if (wrongLength) {
            QCOMPARE(d.viewer.console, (QStringList{"Прочитано неверное количество байт!", "Проверьте порт!"}));
            QCOMPARE(d.viewer.events.last(), QStringLiteral("reset"));
            QCOMPARE(d.viewer.lines, ExpectedLines(image, 37 * 16));
            QCOMPARE(d.viewer.received.last(), label);
        } else {
            QVERIFY(d.viewer.console.isEmpty());
            QCOMPARE(d.viewer.events.last(), QStringLiteral("decode"));
            QCOMPARE(d.viewer.lines.size(), 8192);
            QCOMPARE(d.viewer.image.left(37 * 128), image.left(37 * 128));
            if (fault.startsWith("garbage")) {
                QVERIFY(d.viewer.image.mid(37 * 128, 128) != image.mid(37 * 128, 128));
                QCOMPARE(d.viewer.image.mid(38 * 128), image.mid(38 * 128));
            } else {
                QCOMPARE(d.viewer.image.mid(37 * 128, 128), image.mid(37 * 128, 128));
                // Block 38 is taken from the stray byte on: reply bytes 2..129 of its own reply.
                QCOMPARE(d.viewer.image.mid(38 * 128 + 1, 127), image.mid(38 * 128, 127));
            }
        }
        if (fault.startsWith("hangup"))
            QVERIFY(!sim.NextPath().isEmpty());
        QVERIFY(PortOpens(sim.Link()));
    }

    void stopDuringSilentRead()
    {
        QTemporaryDir dir;
        SimProcess sim;
        QVERIFY(sim.Start(dir, PatternArchive(), {"--fault", "silent@3"}));
        Download d;
        d.Start(sim.Link());
        QVERIFY(d.WaitFor([&] { return d.viewer.blocks == 3; }));
        QTest::qWait(300);
        QElapsedTimer clock;
        clock.start();
        d.stop.RequestStop();
        QVERIFY(d.Wait(3000));
        qInfo("stopped after %lld ms", clock.elapsed());
        QVERIFY(d.viewer.console.isEmpty());
        QVERIFY(!d.viewer.events.contains("reset"));
        QVERIFY(PortOpens(sim.Link()));
    }

    void stopThenReadAgain()
    {
        QTemporaryDir dir;
        SimProcess sim;
        const QByteArray image = PatternArchive();
        QVERIFY(sim.Start(dir, image));
        Download first;
        first.viewer.onReceived = [&](const QString& text) {
            if (text == QStringLiteral("Получено: 1280 Байт"))
                first.running = false;
        };
        first.Start(sim.Link());
        QVERIFY(first.Wait(10000));
        QCOMPARE(first.viewer.received.size(), 5);

        // The stopped download has let the port go: the next one reads it all.
        Download second;
        second.Start(sim.Link());
        QVERIFY(second.Wait(20000));
        QVERIFY(second.viewer.console.isEmpty());
        QCOMPARE(second.viewer.lines, ExpectedLines(image));
    }

    void portHeldExclusively()
    {
        QTemporaryDir dir;
        SimProcess sim;
        QVERIFY(sim.Start(dir, PatternArchive(), {"--baud", "9600"}));
        Download first;
        first.Start(sim.Link());
        QVERIFY(first.WaitFor([&] { return first.viewer.blocks >= 1; }));
        Download second;
        second.Start(sim.Link());
        QVERIFY(second.Wait(5000));
        QCOMPARE(second.viewer.console, QStringList{"Порт закрыт. Не удалось инициировать опрос концентрации."});
        // The first goes on undisturbed.
        const int blocks = first.viewer.blocks;
        QVERIFY(first.WaitFor([&] { return first.viewer.blocks > blocks + 2; }));
        QVERIFY(first.viewer.console.isEmpty());
        first.stop.RequestStop();
        QVERIFY(first.Wait(3000));
    }

    void missingPort()
    {
        QTemporaryDir dir;
        Download d;
        d.Start(dir.filePath("no-such-tty"));
        QVERIFY(d.Wait(5000));
        QCOMPARE(d.viewer.console, QStringList{"Порт закрыт. Не удалось инициировать опрос концентрации."});
        QVERIFY(d.viewer.received.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLinkSim)
#include "test_link_sim.moc"
