// The download through the real QSerialPort binding against the simulator on a
// pseudo-terminal: a full download, each fault's ending with and without retries, an
// instrument without checksums, stops, exclusive use, and an adapter unplugged and
// plugged in again.
#include "DownloadRig.h"
#include "link/DownloadMessages.h"
#include "link/QtSerialPort.h"
#include "link/potok.h"
#include "tests/support/SimProcess.h"

#include <QtTest>

namespace {
struct Download : DownloadRig {
    std::unique_ptr<potok> thread;

    void Start(const QString& port, int baud = 115200, int retries = 0)
    {
        thread = std::make_unique<potok>(viewer, sync, Gate(), std::make_shared<QtPortOpener>(port, baud), retries);
        thread->start();
    }
    bool Wait(int limitMs)
    {
        return WaitFor([this] { return thread->isFinished(); }, limitMs);
    }
    ~Download() { Release(); }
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
        QTest::addColumn<int>("retries");
        QTest::addColumn<QString>("cause");  // empty: the download completes
        QTest::newRow("short") << "short@37" << 0 << "ответ короче 133 байт (пришло 132)";
        QTest::newRow("pause") << "pause@37" << 0 << "пауза дольше 200 мс внутри ответа (до неё пришло 60 байт)";
        QTest::newRow("hangup") << "hangup@37" << 0 << "связь с портом потеряна";
        QTest::newRow("silent") << "silent@37" << 0 << "прибор не ответил за 27 с";
        // A reply of the right length that fails its check is damaged, not data.
        QTest::newRow("garbage") << "garbage@37" << 0 << "неверная контрольная сумма";
        // A surplus byte is the reply's own, not the start of the next one.
        QTest::newRow("long") << "long@37" << 0 << "ответ длиннее 133 байт (пришло 134)";
        QTest::newRow("short, a retry") << "short@37" << 1 << "";
        QTest::newRow("pause, a retry") << "pause@37" << 1 << "";
        QTest::newRow("garbage, a retry") << "garbage@37" << 1 << "";
        QTest::newRow("long, a retry") << "long@37" << 1 << "";
        QTest::newRow("long last reply") << "long@511" << 0 << "ответ длиннее 133 байт (пришло 134)";
        QTest::newRow("long last reply, a retry") << "long@511" << 1 << "";
        // A lost line is not asked again.
        QTest::newRow("hangup, retries") << "hangup@37" << 2 << "связь с портом потеряна";
    }
    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(int, retries);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        SimProcess sim;
        const QByteArray image = PatternArchive();
        QVERIFY(sim.Start(dir, image, {"--fault", fault}));
        const int at = fault.section(u'@', 1).toInt();
        Download d;
        d.Start(sim.Link(), 115200, retries);
        QVERIFY(d.Wait(40000));  // a silent instrument takes 27.1 s to give up
        if (!cause.isEmpty()) {
            QCOMPARE(d.thread->Result(), DownloadResult::WrongLength);
            QCOMPARE(d.viewer.console.mid(0, 2),
                     (QStringList{"Прочитано неверное количество байт!", "Проверьте порт!"}));
            QCOMPARE(d.viewer.console.size(), 3);
            QVERIFY2(
                d.viewer.console[2].startsWith(QStringLiteral("Порт %1, 115200 бод, блок %2 ").arg(sim.Link()).arg(at)),
                qPrintable(d.viewer.console[2]));
            QVERIFY2(d.viewer.console[2].contains(cause), qPrintable(d.viewer.console[2]));
            QCOMPARE(d.viewer.events.last(), QStringLiteral("reset"));
            QCOMPARE(d.viewer.lines, ExpectedLines(image, at * 16));
            QCOMPARE(d.viewer.image.left(at * 128), image.left(at * 128));
        } else {
            QCOMPARE(d.thread->Result(), DownloadResult::Complete);
            QCOMPARE(d.viewer.console.size(), 1);
            QVERIFY2(d.viewer.console[0].startsWith(QStringLiteral("Блок %1 ").arg(at)),
                     qPrintable(d.viewer.console[0]));
            QVERIFY(d.viewer.console[0].endsWith(QStringLiteral("Повторный запрос 1 из %1.").arg(retries)));
            QCOMPARE(d.viewer.events.last(), QStringLiteral("decode"));
            QCOMPARE(d.viewer.lines, ExpectedLines(image));
            QCOMPARE(d.viewer.image, image);
        }
        if (fault.startsWith("hangup"))
            QVERIFY(!sim.NextPath().isEmpty());
        QVERIFY(PortOpens(sim.Link()));
    }

    // An instrument whose replies carry no checksum still downloads, on their length.
    void noChecksum()
    {
        QTemporaryDir dir;
        SimProcess sim;
        const QByteArray image = PatternArchive();
        QVERIFY(sim.Start(dir, image, {"--no-crc"}));
        Download d;
        d.Start(sim.Link());
        QVERIFY(d.Wait(30000));
        QCOMPARE(d.thread->Result(), DownloadResult::Complete);
        QCOMPARE(d.viewer.console,
                 QStringList{"Ответы прибора не содержат контрольной суммы: проверяется только их длина."});
        QCOMPARE(d.viewer.image, image);
    }

    // A stop while a late reply is awaited: the download holds the port until that
    // reply is in, then ends quietly, and the next download reads the archive intact.
    void stopDuringLateReply()
    {
        QTemporaryDir dir;
        SimProcess sim;
        const QByteArray image = PatternArchive();
        QVERIFY(sim.Start(dir, image, {"--delay-at", "3:1500"}));
        Download first;
        first.Start(sim.Link());
        QVERIFY(first.WaitFor([&] { return first.viewer.blocks == 3; }));
        QTest::qWait(300);
        QElapsedTimer clock;
        clock.start();
        first.stop.RequestStop();
        QVERIFY(first.Wait(5000));
        qInfo("stopped after %lld ms", clock.elapsed());
        QVERIFY2(clock.elapsed() >= 900, "the port was let go before the late reply came");
        QCOMPARE(first.thread->Result(), DownloadResult::Stopped);
        QVERIFY(first.viewer.console.isEmpty());
        QVERIFY(!first.viewer.events.contains("reset"));

        Download second;
        second.Start(sim.Link());
        QVERIFY(second.Wait(20000));
        QCOMPARE(second.thread->Result(), DownloadResult::Complete);
        QCOMPARE(second.viewer.image, image);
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
        QCOMPARE(first.thread->Result(), DownloadResult::Stopped);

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
        QCOMPARE(second.viewer.console.value(0),
                 QStringLiteral("Порт закрыт. Не удалось инициировать опрос концентрации."));
        QCOMPARE(second.viewer.console.value(1),
                 QStringLiteral("Порт %1, 115200 бод: порт занят другой программой.").arg(sim.Link()));
        QCOMPARE(second.thread->Result(), DownloadResult::SetUpFailure);
        // The first goes on undisturbed.
        const int blocks = first.viewer.blocks;
        QVERIFY(first.WaitFor([&] { return first.viewer.blocks > blocks + 2; }));
        QVERIFY(first.viewer.console.isEmpty());
        first.stop.RequestStop();
        QVERIFY(first.Wait(3000));
    }

    // The adapter pulled out during a download: the download ends at once (not after the
    // read's 27 s) with the lost line as its cause, lets the port go, and a download once
    // the adapter is back under the same name reads the archive whole.
    void unplugThenReplug_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("baud");  // the simulator's pace; empty: as fast as it goes
        QTest::newRow("at the first request") << 0 << "";
        QTest::newRow("mid-download") << 37 << "";
        QTest::newRow("at the last request") << 511 << "";
        QTest::newRow("mid-download, 9600 baud") << 12 << "9600";
    }
    void unplugThenReplug()
    {
        QFETCH(int, at);
        QFETCH(QString, baud);
        QTemporaryDir dir;
        const QByteArray image = PatternArchive();
        SimProcess pulled;
        QStringList args{"--fault", QStringLiteral("unplug@%1").arg(at)};
        if (!baud.isEmpty())
            args << "--baud" << baud;
        QVERIFY(pulled.Start(dir, image, args));
        const QString link = pulled.Link();
        Download d;
        QElapsedTimer clock;
        clock.start();
        d.Start(link);
        // The request that meets the unplugged device goes out as the block before it is in.
        QVERIFY(d.WaitFor([&] { return d.viewer.blocks >= at || d.thread->isFinished(); }, 60000));
        const qint64 faultAt = clock.elapsed();
        QVERIFY(d.Wait(60000));
        const qint64 endedAfter = clock.elapsed() - faultAt;
        qInfo("unplugged at request %d: the download ended %lld ms after it", at, endedAfter);
        QVERIFY2(endedAfter < 10000, "the download waited for a device that had gone");
        QCOMPARE(d.thread->Result(), DownloadResult::WrongLength);
        QCOMPARE(d.viewer.console.size(), 3);
        QCOMPARE(d.viewer.console[2],
                 QStringLiteral("Порт %1, 115200 бод, %2: связь с портом потеряна (устройство отключено?).")
                     .arg(link, messages::BlockLabel(at)));
        QCOMPARE(d.viewer.events.last(), QStringLiteral("reset"));
        QCOMPARE(d.viewer.blocks, at);
        QVERIFY(!QFileInfo::exists(link));

        // Plugged in again: the same name leads to the new device.
        SimProcess back;
        QVERIFY(back.Start(dir, image));
        QCOMPARE(back.Link(), link);
        Download again;
        again.Start(link);
        QVERIFY(again.Wait(30000));
        QCOMPARE(again.thread->Result(), DownloadResult::Complete);
        QCOMPARE(again.viewer.image, image);
    }

    void missingPort()
    {
        QTemporaryDir dir;
        Download d;
        d.Start(dir.filePath("no-such-tty"));
        QVERIFY(d.Wait(5000));
        QCOMPARE(d.viewer.console,
                 (QStringList{"Порт закрыт. Не удалось инициировать опрос концентрации.",
                              QStringLiteral("Порт %1, 115200 бод: устройство не найдено (адаптер отключён?).")
                                  .arg(dir.filePath("no-such-tty"))}));
        QVERIFY(d.viewer.received.isEmpty());
        QCOMPARE(d.thread->Result(), DownloadResult::SetUpFailure);
    }
};

QTEST_GUILESS_MAIN(TestLinkSim)
#include "test_link_sim.moc"
