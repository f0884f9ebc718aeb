// The download thread against a scripted port: its endings and results, its texts,
// the lines it leaves in the viewer, its retries and what it learns of the framing.
#include "DownloadRig.h"
#include "ScriptedPort.h"
#include "link/potok.h"

#include <QtTest>

Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(OpenFailure)

namespace {
const QString kSetUpFailure = QStringLiteral("Порт закрыт. Не удалось инициировать опрос концентрации.");
const QStringList kWrongLength{QStringLiteral("Прочитано неверное количество байт!"),
                               QStringLiteral("Проверьте порт!")};
const QString kUnframed = QStringLiteral("Ответы прибора не содержат контрольной суммы: проверяется только их длина.");

struct Download : DownloadRig {
    std::shared_ptr<PortScript> script = std::make_shared<PortScript>();
    int retries = 0;
    DownloadResult result = DownloadResult::Unfinished;

    Download() { script->archive = PatternArchive(); }

    // Runs one download to its end; false if it did not end within the limit.
    bool Run(int limitMs = 20000)
    {
        potok thread(viewer, sync, Gate(), std::make_shared<ScriptedOpener>(script), retries);
        thread.start();
        const bool ended = WaitFor([&] { return thread.isFinished(); }, limitMs);
        if (!ended)
            sync->Close();
        thread.wait();
        result = thread.Result();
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

        QCOMPARE(d.result, DownloadResult::Complete);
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
        // One request a block, in address order, each answered; one purge, at the start.
        QCOMPARE(int(d.script->asked.size()), 512);
        QCOMPARE(d.script->asked.back(), 511);
        QCOMPARE(d.script->requests.load(), 512);
        QCOMPARE(d.script->purges.load(), 1);
    }

    void groupLine()
    {
        Download d;
        d.script->archive.replace(0, 8, QByteArray::fromHex("000AFF1002A55A01"));
        QVERIFY(d.Run());
        QCOMPARE(d.viewer.lines.first(), QStringLiteral("000AFF1002A55A01"));
    }

    // The download's own line, then one naming the port, its rate and the cause.
    void setUpFailure_data()
    {
        QTest::addColumn<bool>("openOk");
        QTest::addColumn<OpenFailure>("failure");
        QTest::addColumn<QString>("cause");
        QTest::newRow("port missing") << false << OpenFailure::Missing << "устройство не найдено";
        QTest::newRow("port busy") << false << OpenFailure::Busy << "занят другой программой";
        QTest::newRow("no access") << false << OpenFailure::NoPermission << "dialout";
        QTest::newRow("name without a device")
            << false << OpenFailure::NoDevice << "не соответствует ни одно устройство";
        QTest::newRow("settings refused") << true << OpenFailure::None << "не принял настройки линии (19200 бод";
    }
    void setUpFailure()
    {
        QFETCH(bool, openOk);
        QFETCH(OpenFailure, failure);
        QFETCH(QString, cause);
        Download d;
        d.script->openOk = openOk;
        d.script->failure = failure;
        d.script->configureOk = false;
        QVERIFY(d.Run());
        QCOMPARE(d.result, DownloadResult::SetUpFailure);
        QCOMPARE(d.viewer.console.size(), 2);
        QCOMPARE(d.viewer.console.first(), kSetUpFailure);
        QVERIFY2(d.viewer.console[1].startsWith(QStringLiteral("Порт COM7 (/dev/ttyScripted), 19200 бод: ")),
                 qPrintable(d.viewer.console[1]));
        QVERIFY2(d.viewer.console[1].contains(cause), qPrintable(d.viewer.console[1]));
        // Nothing runs any more: the button is given back after the two lines.
        QCOMPARE(d.viewer.events, (QStringList{"console", "console", "reset"}));
        QVERIFY(d.viewer.lines.isEmpty());
        QVERIFY(d.viewer.received.isEmpty());
        QCOMPARE(d.script->closed.load(), d.script->opened.load());
        QCOMPARE(d.script->requests.load(), 0);
    }

    // Each way a reply goes wrong, at three places. Without retries it ends the download
    // as the wrong-length ending; with them the block is asked again and the download
    // completes. Silence and a lost line are never asked again.
    void damagedReply_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("retries");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("retried");
        const struct {
            const char* name;
            Damage damage;
            const char* cause;
            bool retried;
        } kinds[] = {
            {"short", Damage::Short, "ответ короче 133 байт (пришло 132)", true},
            {"long", Damage::Long, "ответ длиннее 133 байт (пришло 134)", true},
            {"pause", Damage::Pause, "пауза дольше 200 мс внутри ответа (до неё пришло 60 байт)", true},
            {"bad checksum", Damage::Garbage, "ответ повреждён: неверная контрольная сумма", true},
            {"line lost", Damage::LineLost, "связь с портом потеряна после 60 байт", false},
        };
        for (const auto& k : kinds) {
            for (int request : {1, 37, 511}) {
                for (int retries : {0, 2}) {
                    QTest::addRow("%s at %d, %d retries", k.name, request, retries)
                        << k.damage << request << retries << QString::fromUtf8(k.cause) << k.retried;
                }
            }
        }
    }
    void damagedReply()
    {
        QFETCH(Damage, damage);
        QFETCH(int, request);
        QFETCH(int, retries);
        QFETCH(QString, cause);
        QFETCH(bool, retried);
        Download d;
        d.retries = retries;
        d.script->damage[request] = damage;
        QVERIFY(d.Run());
        const QString block = QStringLiteral("блок %1 (адрес 0x%2)")
                                  .arg(request)
                                  .arg(QString::number(request * 128, 16).toUpper().rightJustified(4, u'0'));
        if (retries > 0 && retried) {
            QCOMPARE(d.result, DownloadResult::Complete);
            QCOMPARE(d.viewer.lines, ExpectedLines(d.script->archive));
            QCOMPARE(d.viewer.image, d.script->archive);
            QCOMPARE(d.viewer.console.size(), 1);
            QCOMPARE(d.viewer.console[0],
                     QStringLiteral("Б") + block.mid(1) + QStringLiteral(": ") + cause
                         + QStringLiteral(". Повторный запрос 1 из 2."));
            // The same block again, after the line went quiet and the input was purged.
            QCOMPARE(d.script->asked[size_t(request) + 1], request);
            QCOMPARE(d.script->purges.load(), 2);
            QCOMPARE(d.script->requests.load(), 513);
            return;
        }
        QCOMPARE(d.result, DownloadResult::WrongLength);
        QCOMPARE(d.viewer.console.mid(0, 2), kWrongLength);
        QCOMPARE(d.viewer.console.size(), 3);
        QVERIFY2(d.viewer.console[2].startsWith(QStringLiteral("Порт COM7 (/dev/ttyScripted), 19200 бод, ") + block
                                                + QStringLiteral(": ") + cause),
                 qPrintable(d.viewer.console[2]));
        QCOMPARE(d.viewer.events.mid(d.viewer.received.size()),
                 (QStringList{"console", "console", "console", "reset"}));
        // The good blocks before it, and not a line of the damaged one.
        QCOMPARE(d.viewer.lines, ExpectedLines(d.script->archive, request * 16));
        QCOMPARE(d.viewer.received.size(), request / 2);
        QVERIFY(d.script->closed);
        // No further request.
        QCOMPARE(d.script->requests.load(), request + 1);
        QCOMPARE(int(d.script->asked.size()), request + 1);
    }

    void blockStaysDamaged()
    {
        Download d;
        d.retries = 2;
        for (int r = 40; r < 43; ++r)
            d.script->damage[r] = Damage::Short;
        QVERIFY(d.Run());
        QCOMPARE(d.result, DownloadResult::WrongLength);
        QCOMPARE(d.viewer.console.size(), 5);
        QVERIFY(d.viewer.console[0].endsWith(QStringLiteral("Повторный запрос 1 из 2.")));
        QVERIFY(d.viewer.console[1].endsWith(QStringLiteral("Повторный запрос 2 из 2.")));
        QCOMPARE(d.viewer.console.mid(2, 2), kWrongLength);
        QVERIFY2(d.viewer.console[4].endsWith(QStringLiteral("Повторных запросов: 2.")),
                 qPrintable(d.viewer.console[4]));
        QCOMPARE(d.viewer.lines, ExpectedLines(d.script->archive, 40 * 16));
        QCOMPARE(d.script->requests.load(), 43);
    }

    // A reply that never comes took the read's whole time already: not asked again.
    void silenceIsNotRetried()
    {
        Download d;
        d.retries = 3;
        d.script->silentAt = 5;
        d.script->silenceMs = 300;
        QVERIFY(d.Run());
        QCOMPARE(d.result, DownloadResult::WrongLength);
        QCOMPARE(d.viewer.console.mid(0, 2), kWrongLength);
        QVERIFY2(
            d.viewer.console.value(2).endsWith(QStringLiteral("блок 5 (адрес 0x0280): прибор не ответил за 27 с.")),
            qPrintable(d.viewer.console.value(2)));
        QCOMPARE(d.script->requests.load(), 6);
    }

    // What a download learns of the instrument's framing from the replies to its
    // first request.
    void framing_data()
    {
        QTest::addColumn<bool>("framed");
        QTest::addColumn<bool>("noiseFirst");
        QTest::addColumn<int>("retries");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QStringList>("console");
        const QString disagree = QStringLiteral("ответы на один и тот же запрос различаются");
        QTest::newRow("framing instrument") << true << false << 0 << true << 512 << QStringList();
        // The first reply is asked again before the framing is judged: noise there costs
        // nothing but one exchange.
        QTest::newRow("framing, first reply noise") << true << true << 0 << true << 513 << QStringList();
        QTest::newRow("no checksum") << false << false << 0 << true << 513 << QStringList{kUnframed};
        QTest::newRow("no checksum, first reply noise")
            << false << true << 0 << false << 2 << QStringList{kWrongLength[0], kWrongLength[1], disagree};
        QTest::newRow("no checksum, first reply noise, a retry")
            << false << true << 1 << true << 514 << QStringList{disagree, kUnframed};
    }
    void framing()
    {
        QFETCH(bool, framed);
        QFETCH(bool, noiseFirst);
        QFETCH(int, retries);
        QFETCH(bool, complete);
        QFETCH(int, requests);
        QFETCH(QStringList, console);
        Download d;
        d.retries = retries;
        d.script->framed = framed;
        if (noiseFirst)
            d.script->damage[0] = Damage::Garbage;
        QVERIFY(d.Run());
        QCOMPARE(d.result, complete ? DownloadResult::Complete : DownloadResult::WrongLength);
        QCOMPARE(d.viewer.console.size(), console.size());
        for (int i = 0; i < console.size(); ++i)
            QVERIFY2(d.viewer.console[i].contains(console[i]), qPrintable(d.viewer.console[i]));
        if (complete)
            QCOMPARE(d.viewer.image, d.script->archive);
        else
            QVERIFY(d.viewer.lines.isEmpty());
        QCOMPARE(d.script->requests.load(), requests);
    }

    // Once the framing is known, a reply without its checksum is damaged; before, with
    // the framing known to be absent, it is taken on its length.
    void checksumMissingLater_data()
    {
        QTest::addColumn<bool>("framed");
        QTest::addColumn<bool>("complete");
        QTest::newRow("framing instrument") << true << false;
        QTest::newRow("instrument without checksum") << false << true;
    }
    void checksumMissingLater()
    {
        QFETCH(bool, framed);
        QFETCH(bool, complete);
        Download d;
        d.script->framed = framed;
        d.script->damage[100] = framed ? Damage::Unframed : Damage::Garbage;
        QVERIFY(d.Run());
        QCOMPARE(d.result, complete ? DownloadResult::Complete : DownloadResult::WrongLength);
        if (framed)
            QVERIFY2(d.viewer.console.last().endsWith(QStringLiteral("неверная контрольная сумма.")),
                     qPrintable(d.viewer.console.last()));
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
        QCOMPARE(d.result, DownloadResult::Stopped);
        // Pages 0-99 and the first half of page 100; the half being read is dropped.
        QCOMPARE(d.viewer.lines, ExpectedLines(d.script->archive, 201 * 16));
        QCOMPARE(d.viewer.received.last(), QStringLiteral("Получено: 25 KБ"));
        QVERIFY(d.viewer.console.isEmpty());
        QVERIFY(!d.viewer.events.contains("processing"));
        QVERIFY(!d.viewer.events.contains("decode"));
        QVERIFY(!d.viewer.events.contains("reset"));
        QVERIFY(d.script->closed);
        // Nothing asked after the stop.
        QCOMPARE(int(d.script->asked.size()), 202);
    }

    // The next block's request goes out as soon as a reply is in; a stop that finds it
    // out lets its reply in before the port is let go, so the reply cannot reach the
    // next download.
    void stopWithRequestOut()
    {
        Download d;
        d.viewer.onReceived = [&](const QString& text) {
            if (text == QStringLiteral("Получено: 1280 Байт"))
                d.stop.RequestStop();
        };
        QVERIFY(d.Run());
        QCOMPARE(d.result, DownloadResult::Stopped);
        QCOMPARE(d.viewer.lines.size(), 10 * 16);
        QCOMPARE(int(d.script->asked.size()), 11);
        QCOMPARE(d.script->requests.load(), 11);
        QVERIFY(d.script->closed);
    }

    // A request that did not go out has no reply to wait for: a stop that finds it
    // "out" lets the port go at once, not after the read's 27 s (the next download
    // waits for the port all that time).
    void stopWithUnsentRequest()
    {
        Download d;
        d.script->writeFailsAt = 10;   // block 10's request, asked as block 9's reply is in
        d.script->silenceMs = 120000;  // a wait for its reply would outlast the limit below
        d.viewer.onReceived = [&](const QString& text) {
            if (text == QStringLiteral("Получено: 1280 Байт"))
                d.stop.RequestStop();
        };
        QVERIFY(d.Run(60000));
        QCOMPARE(d.result, DownloadResult::Stopped);
        QCOMPARE(d.viewer.lines.size(), 10 * 16);
        QCOMPARE(int(d.script->asked.size()), 11);
        QCOMPARE(d.script->requests.load(), 10);  // block 10's reply was never read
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
        QCOMPARE(d.result, DownloadResult::Stopped);
        QCOMPARE(d.viewer.lines, ExpectedLines(d.script->archive));
        QCOMPARE(d.viewer.events.last(), QStringLiteral("received"));
        QVERIFY(d.script->closed);
    }

    void stopBeforeAnything()
    {
        Download d;
        d.running = false;
        QVERIFY(d.Run());
        QCOMPARE(d.result, DownloadResult::Stopped);
        QVERIFY(d.viewer.events.isEmpty());
        QVERIFY(d.script->closed);
        QCOMPARE(d.script->requests.load(), 0);
    }

    // A stop does not cut a read short: the reply asked for might still come, and must
    // not be left on the line for the next download. The read ends by its own timeout,
    // quietly.
    void stopDuringSilentRead()
    {
        Download d;
        d.script->silentAt = 3;
        d.script->silenceMs = 1500;
        QElapsedTimer sinceStop;
        d.viewer.onReceived = [&](const QString&) {
            // Page 1's first half goes unanswered; stop while its read waits.
            QTimer::singleShot(300, [&] {
                sinceStop.start();
                d.stop.RequestStop();
            });
        };
        QVERIFY(d.Run(5000));
        QVERIFY2(sinceStop.elapsed() >= 1000, "the port was let go before the read ended");
        QCOMPARE(d.result, DownloadResult::Stopped);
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
        QCOMPARE(d.result, DownloadResult::ViewerGone);
        QCOMPARE(d.viewer.received.size(), 20);
        QCOMPARE(d.viewer.lines.size(), 20 * 32);
        QVERIFY(d.script->closed);
    }

    // A viewer that goes away ends even a read of a silent instrument at once.
    void viewerGoneDuringSilentRead()
    {
        Download d;
        d.script->silentAt = 3;
        d.viewer.onReceived = [&](const QString&) { QTimer::singleShot(200, [&] { d.sync->Close(); }); };
        QElapsedTimer clock;
        clock.start();
        QVERIFY(d.Run(3000));
        QVERIFY(clock.elapsed() < 2000);
        QCOMPARE(d.result, DownloadResult::ViewerGone);
        QVERIFY(d.script->closed);
    }
};

QTEST_GUILESS_MAIN(TestPotok)
#include "test_potok.moc"
