// The download thread against a scripted port: its endings, its texts and the lines it
// leaves in the viewer.
#include "RecordingViewer.h"
#include "ScriptedPort.h"
#include "link/potok.h"

#include <QtTest>

namespace {
const QString kSetUpFailure = QStringLiteral("Порт закрыт. Не удалось инициировать опрос концентрации.");
const QStringList kWrongLength{QStringLiteral("Прочитано неверное количество байт!"), QStringLiteral("Проверьте порт!")};

struct Download {
    std::atomic<bool> running{true};
    StopToken stop;
    QObject context;
    std::shared_ptr<SyncChannel> sync = std::make_shared<SyncChannel>(&context);
    RecordingViewer viewer;
    std::shared_ptr<PortScript> script = std::make_shared<PortScript>();

    Download() { script->archive = PatternArchive(); }

    // Runs one download to its end; false if it did not end within the limit.
    bool Run(int limitMs = 20000)
    {
        potok thread(viewer, sync, RunGate(running, stop), std::make_shared<ScriptedOpener>(script));
        thread.start();
        QElapsedTimer clock;
        clock.start();
        while (!thread.isFinished() && clock.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const bool ended = thread.isFinished();
        if (!ended)
            sync->Close();
        return ended;
    }
};
}  // namespace

class TestPotok : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void completeDownload()
    {
        Download d;
        bool closedAtProcessing = false;
        d.viewer.onProcessing = [&] { closedAtProcessing = d.script->closed; };
        QVERIFY(d.Run());

        QCOMPARE(d.viewer.lines.size(), 8192);
        QCOMPARE(d.viewer.lines, ExpectedLines(d.script->archive));
        QCOMPARE(d.viewer.lines.first(), QString::fromLatin1(d.script->archive.left(8).toHex().toUpper()));
        QCOMPARE(d.viewer.lines.last(), QStringLiteral("System info"));
        QCOMPARE(d.viewer.received.size(), 256);
        QCOMPARE(d.viewer.received.value(0), QStringLiteral("Получено: 256 Байт"));
        QCOMPARE(d.viewer.received.value(15), QStringLiteral("Получено: 4096 Байт"));
        QCOMPARE(d.viewer.received.value(16), QStringLiteral("Получено: 4 KБ"));
        QCOMPARE(d.viewer.received.value(19), QStringLiteral("Получено: 5 KБ"));
        QCOMPARE(d.viewer.received.value(255), QStringLiteral("Получено: 64 KБ"));
        QCOMPARE(d.viewer.events.mid(256), (QStringList{"processing", "decode"}));
        QVERIFY(closedAtProcessing);
        QVERIFY(d.viewer.console.isEmpty());
        // The image the command line saves holds every block, the last group included.
        QCOMPARE(d.viewer.blocks, 512);
        QCOMPARE(d.viewer.image, d.script->archive);
        QCOMPARE(d.script->baud.load(), 19200);
    }

    void groupLine()
    {
        Download d;
        d.script->archive.replace(0, 8, QByteArray::fromHex("000AFF1002A55A01"));
        QVERIFY(d.Run());
        QCOMPARE(d.viewer.lines.first(), QStringLiteral("000AFF1002A55A01"));
    }

    void setUpFailure_data()
    {
        QTest::addColumn<bool>("openOk");
        QTest::addColumn<bool>("permissionDenied");
        QTest::addColumn<bool>("configureOk");
        QTest::addColumn<int>("consoleLines");
        QTest::newRow("port missing") << false << false << true << 1;
        QTest::newRow("no access") << false << true << true << 2;
        QTest::newRow("settings refused") << true << false << false << 1;
    }
    void setUpFailure()
    {
        QFETCH(bool, openOk);
        QFETCH(bool, permissionDenied);
        QFETCH(bool, configureOk);
        QFETCH(int, consoleLines);
        Download d;
        d.script->openOk = openOk;
        d.script->permissionDenied = permissionDenied;
        d.script->configureOk = configureOk;
        QVERIFY(d.Run());
        QCOMPARE(d.viewer.console.size(), consoleLines);
        QCOMPARE(d.viewer.console.first(), kSetUpFailure);
        if (consoleLines == 2) {
            QVERIFY(d.viewer.console[1].contains(QStringLiteral("/dev/ttyScripted")));
            QVERIFY(d.viewer.console[1].contains(QStringLiteral("dialout")));
        }
        QVERIFY(!d.viewer.events.contains("reset"));
        QVERIFY(d.viewer.lines.isEmpty());
        QVERIFY(d.viewer.received.isEmpty());
        QCOMPARE(d.script->closed.load(), d.script->opened.load());
        QCOMPARE(d.script->requests.load(), 0);
    }

    void wrongLength_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("label");
        QTest::newRow("first request") << 0 << 0 << QString();
        QTest::newRow("page 18, second half") << 37 << 37 * 16 << QStringLiteral("Получено: 4 KБ");
        QTest::newRow("last request") << 511 << 511 * 16 << QStringLiteral("Получено: 63 KБ");
    }
    void wrongLength()
    {
        QFETCH(int, request);
        QFETCH(int, lines);
        QFETCH(QString, label);
        Download d;
        d.script->shortAt = request;
        QVERIFY(d.Run());
        QCOMPARE(d.viewer.console, kWrongLength);
        QCOMPARE(d.viewer.events.mid(d.viewer.received.size()), (QStringList{"console", "console", "reset"}));
        QCOMPARE(d.viewer.lines, ExpectedLines(d.script->archive, lines));
        QCOMPARE(d.viewer.received.isEmpty() ? QString() : d.viewer.received.last(), label);
        QVERIFY(d.script->closed);
        // No retry, no further request.
        QCOMPARE(d.script->requests.load(), request + 1);
    }

    void stopAtPage100_data()
    {
        QTest::addColumn<bool>("byToken");
        QTest::newRow("Stop clears Running") << false;
        QTest::newRow("the download's own token") << true;
    }
    void stopAtPage100()
    {
        QFETCH(bool, byToken);
        Download d;
        d.script->onRead = [&](int page, int half) {
            if (page == 100 && half == 1) {
                if (byToken)
                    d.stop.RequestStop();
                else
                    d.running = false;
            }
        };
        QVERIFY(d.Run());
        // Pages 0-99 and the first half of page 100; the half being read is dropped.
        QCOMPARE(d.viewer.lines, ExpectedLines(d.script->archive, 201 * 16));
        QCOMPARE(d.viewer.received.last(), QStringLiteral("Получено: 25 KБ"));
        QVERIFY(d.viewer.console.isEmpty());
        QVERIFY(!d.viewer.events.contains("processing"));
        QVERIFY(!d.viewer.events.contains("decode"));
        QVERIFY(!d.viewer.events.contains("reset"));
        QVERIFY(d.script->closed);
    }

    void stopBeforeHandOff()
    {
        Download d;
        d.viewer.onReceived = [&](const QString& text) {
            if (text == QStringLiteral("Получено: 64 KБ"))
                d.running = false;
        };
        QVERIFY(d.Run());
        QCOMPARE(d.viewer.lines, ExpectedLines(d.script->archive));
        QCOMPARE(d.viewer.events.last(), QStringLiteral("received"));
        QVERIFY(d.script->closed);
    }

    void stopBeforeAnything()
    {
        Download d;
        d.running = false;
        QVERIFY(d.Run());
        QVERIFY(d.viewer.events.isEmpty());
        QVERIFY(d.script->closed);
        QCOMPARE(d.script->requests.load(), 0);
    }

    void stopDuringSilentRead()
    {
        Download d;
        d.script->silentAt = 3;
        d.viewer.onReceived = [&](const QString&) {
            // Page 1's first half goes unanswered; stop while its read waits.
            QTimer::singleShot(300, [&] { d.stop.RequestStop(); });
        };
        QVERIFY(d.Run(3000));
        QVERIFY(d.viewer.console.isEmpty());
        QVERIFY(!d.viewer.events.contains("reset"));
        QCOMPARE(d.viewer.lines.size(), 3 * 16);
        QVERIFY(d.script->closed);
    }

    void purgeFailures_data()
    {
        QTest::addColumn<bool>("inputOk");
        QTest::addColumn<bool>("outputOk");
        QTest::addColumn<int>("notes");
        QTest::newRow("both purged") << true << true << 0;
        QTest::newRow("input not purged") << false << true << 1;
        QTest::newRow("output not purged") << true << false << 1;
        QTest::newRow("neither purged") << false << false << 2;
    }
    void purgeFailures()
    {
        QFETCH(bool, inputOk);
        QFETCH(bool, outputOk);
        QFETCH(int, notes);
        Download d;
        d.script->purge = {inputOk, outputOk};
        QVERIFY(d.Run());
        QCOMPARE(d.viewer.purgeNotes, notes);
        QCOMPARE(d.viewer.events.mid(0, notes), QStringList(notes, QStringLiteral("purge")));
        QCOMPARE(d.viewer.lines.size(), 8192);
        QCOMPARE(d.viewer.events.last(), QStringLiteral("decode"));
    }

    void viewerGone()
    {
        Download d;
        d.viewer.onReceived = [&](const QString& text) {
            if (text == QStringLiteral("Получено: 5 KБ"))
                d.sync->Close();
        };
        QVERIFY(d.Run(3000));
        QCOMPARE(d.viewer.received.size(), 20);
        QCOMPARE(d.viewer.lines.size(), 20 * 32);
        QVERIFY(d.script->closed);
    }
};

QTEST_GUILESS_MAIN(TestPotok)
#include "test_potok.moc"
