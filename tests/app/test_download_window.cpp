// The window's main road against the simulated instrument on a pseudo-terminal: a whole
// download into the table and the chart, a wrong-length reply, Stop then Read at once,
// an adapter unplugged and plugged in again, and closing the window in the middle of a
// download.
#include "TestWindow.h"
#include "app/HistoryMenu.h"
#include "app/ResultsModel.h"
#include "chart/view/ChartView.h"
#include "common/ArchiveFacts.h"
#include "decode/LineDecoder.h"
#include "settings/dialog/TForm1.h"
#include "tablefile/TableFile.h"
#include "tests/support/RandomArchive.h"
#include "tests/support/SimProcess.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

class TestDownloadWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString archivePath_;
    QByteArray archive_;

    void PointSettingsAt(const QString& port, int baud = 115200)
    {
        const QString path = dir_.filePath(QStringLiteral("settings.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[Port]\r\nAddr=%1\r\nBaudRate=%2\r\n").arg(port).arg(baud).toLocal8Bit());
        qputenv("GASARCHIVE_SETTINGS", path.toLocal8Bit());
    }

    // The lines a complete download leaves in the buffer, and the rows they decode to.
    QStringList ExpectedLines() const { return DownloadLines(archive_); }
    TableRows ExpectedRows() const { return DownloadRows(archive_, QLocale::system().decimalPoint().at(0)); }

private Q_SLOTS:
    void initTestCase()
    {
        archive_ = MakeRandomArchive(20261216);
        archivePath_ = dir_.filePath(QStringLiteral("archive.bin"));
        QFile file(archivePath_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(archive_);
    }

    void completeDownload()
    {
        SimProcess sim({QStringLiteral("--archive"), archivePath_});
        QVERIFY(!sim.Path().isEmpty());
        PointSettingsAt(sim.Path());
        TestWindow form;
        QSignalSpy progress(form.ProgressBar1, &QProgressBar::valueChanged);
        form.Button1->click();
        QTRY_VERIFY_WITH_TIMEOUT(!form.WorkersRunning(), 60000);
        // The download goes into the history (in this test's own data folder); the log says so.
        QTRY_VERIFY_WITH_TIMEOUT(!form.History()->Busy(), 30000);
        QCoreApplication::processEvents();
        const TableRows expected = ExpectedRows();
        // After the download, how many records came and the time they cover.
        QDateTime first, last;
        for (const TableRow& row : expected) {
            const QDate date = QDate::fromString(row[0].left(10), QStringLiteral("dd.MM.yyyy"));
            const QTime time = QTime::fromString(row[0].mid(11), QStringLiteral("HH:mm:ss"));
            if (!date.isValid() || !time.isValid())
                continue;  // not a calendar date-time (the instrument can write hour 63)
            const QDateTime at(date, time, Qt::UTC);
            first = first.isValid() ? std::min(first, at) : at;
            last = last.isValid() ? std::max(last, at) : at;
        }
        QVERIFY(first.isValid());
        const QStringList logged = ConsoleLines(form).mid(3);
        QCOMPARE(logged.size(), 3);
        QCOMPARE(logged.mid(0, 2),
                 QStringList({QStringLiteral("Считывание началось"),
                              QStringLiteral("Записей: %1, с %2 по %3")
                                  .arg(expected.size())
                                  .arg(first.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                                       last.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))}));
        QVERIFY2(logged[2].startsWith(QStringLiteral("В историю прибора «Неизвестно» добавлено новых записей: ")),
                 qPrintable(logged[2]));
        QCOMPARE(form.Memo1, ExpectedLines());
        QCOMPARE(form.Label1->text(), QStringLiteral("Выполнено!"));
        const TableRows& rows = form.Table()->Rows();
        QCOMPARE(int(rows.size()), int(expected.size()) + 1);
        QCOMPARE(rows[0][0], QStringLiteral("Дата"));
        QVERIFY(std::equal(expected.begin(), expected.end(), rows.begin() + 1));
        // The decoding pass examines every line but the last.
        QCOMPARE(form.ProgressBar1->maximum(), 8192);
        QCOMPARE(form.ProgressBar1->value(), 8191);
        int points = 0;
        for (const TableRow& row : expected)
            points += row[1].contains(QStringLiteral("Отказ")) ? 0 : 1;
        QTRY_COMPARE(form.Chart->PointCount(), points);
        QCOMPARE(form.Button1->text(), QStringLiteral("Чтение"));
        QVERIFY(form.Running);
        QCOMPARE(ConsoleLines(form).size(), 6);
    }

    void wrongLengthReply()
    {
        SimProcess sim(
            {QStringLiteral("--archive"), archivePath_, QStringLiteral("--fault"), QStringLiteral("short@5")});
        PointSettingsAt(sim.Path());
        TestWindow form;
        form.Button1->click();
        QVERIFY(WaitForWorkers(form));
        QCoreApplication::processEvents();
        QCOMPARE(
            ConsoleLines(form).mid(4, 2),
            QStringList({QStringLiteral("Прочитано неверное количество байт!"), QStringLiteral("Проверьте порт!")}));
        // Beside them, where and why: the port, its rate, the block and the cause.
        QCOMPARE(ConsoleLines(form).value(6),
                 QStringLiteral("Порт %1, 115200 бод, блок 5 (адрес 0x0280): "
                                "ответ короче 133 байт (пришло 132).")
                     .arg(sim.Path()));
        QCOMPARE(form.Button1->text(), QStringLiteral("Чтение"));
        // Requests 0-4 are blocks (0,0) to (2,0): five blocks of 16 lines.
        QCOMPARE(form.Memo1, ExpectedLines().mid(0, 5 * 16));
        QCOMPARE(form.Table()->RowCount(), 2);
        // The port is free again: the next download (the fault was a one-off) completes.
        TestWindow again;
        again.Button1->click();
        QTRY_VERIFY_WITH_TIMEOUT(again.Label1->text() == QStringLiteral("Выполнено!"), 60000);
        QVERIFY(WaitForWorkers(again));
        QCOMPARE(again.Memo1, ExpectedLines());
    }

    void stopThenReadAtOnce()
    {
        SimProcess sim({QStringLiteral("--archive"), archivePath_, QStringLiteral("--baud"), QStringLiteral("115200")});
        PointSettingsAt(sim.Path());
        TestWindow form;
        form.Button1->click();
        QTRY_VERIFY_WITH_TIMEOUT(form.ProgressBar1->value() >= 10, 30000);
        form.Button1->click();  // Stop
        form.Button1->click();  // Read again at once
        QCOMPARE(form.Button1->text(), QStringLiteral("Стоп"));
        QTRY_VERIFY2_WITH_TIMEOUT(form.Label1->text() == QStringLiteral("Выполнено!"),
                                  qPrintable(ConsoleLines(form).join(u'\n')), 60000);
        QVERIFY(WaitForWorkers(form));
        QCoreApplication::processEvents();
        QCOMPARE(form.Memo1, ExpectedLines());
        QCOMPARE(int(form.Table()->Rows().size()), int(ExpectedRows().size()) + 1);
        const QStringList lines = ConsoleLines(form);
        QVERIFY(!lines.contains(QStringLiteral("Прочитано неверное количество байт!")));
        QVERIFY(!lines.contains(QStringLiteral("Порт закрыт. Не удалось инициировать опрос концентрации.")));
    }

    // Stop, then Read at once, while the reply asked for is still on its way (a slow
    // line, an instrument that answers late): the stopped download lets that reply in
    // before it lets the port go, and the new one, which waits for the port, reads the
    // archive from its start. Its first blocks are enough to tell.
    void stopThenReadWhileReplyOnItsWay_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("1200 baud") << 1200 << 0;
        QTest::newRow("9600 baud, 0.5 s late") << 9600 << 500;
        QTest::newRow("9600 baud, 2 s late") << 9600 << 2000;
        QTest::newRow("115200 baud, 1.5 s late") << 115200 << 1500;
    }
    void stopThenReadWhileReplyOnItsWay()
    {
        QFETCH(int, baud);
        QFETCH(int, delayMs);
        // Request 2 goes out as block 1 comes in; Stop comes while its reply is awaited.
        SimProcess sim({QStringLiteral("--archive"), archivePath_, QStringLiteral("--baud"), QString::number(baud),
                        QStringLiteral("--delay-at"), QStringLiteral("2:%1").arg(delayMs)});
        QVERIFY(!sim.Path().isEmpty());
        PointSettingsAt(sim.Path(), baud);
        TestWindow form;
        form.Button1->click();
        QTRY_VERIFY_WITH_TIMEOUT(form.Memo1.size() >= 2 * 16, 30000);
        form.Button1->click();  // Stop
        QCOMPARE(form.Button1->text(), QStringLiteral("Чтение"));
        form.Button1->click();  // Read again at once
        QCOMPARE(form.Button1->text(), QStringLiteral("Стоп"));
        // The log says why nothing happens yet while the late reply is awaited.
        if (delayMs >= 500)
            QVERIFY2(ConsoleLines(form).last().startsWith(QStringLiteral("Порт ещё занят остановленным считыванием")),
                     qPrintable(ConsoleLines(form).last()));
        QTRY_VERIFY_WITH_TIMEOUT(form.Memo1.size() >= 3 * 16, 30000);
        QCOMPARE(form.Memo1.mid(0, 3 * 16), ExpectedLines().mid(0, 3 * 16));
        form.Button1->click();  // Stop: enough
        QVERIFY(WaitForWorkers(form));
        const QStringList lines = ConsoleLines(form);
        QVERIFY(!lines.contains(QStringLiteral("Прочитано неверное количество байт!")));
        QVERIFY(!lines.contains(QStringLiteral("Порт закрыт. Не удалось инициировать опрос концентрации.")));
    }

    // The adapter pulled out mid-download: the window gives the button back at once with
    // the cause, and a Read once the adapter is back under its name reads the archive.
    void unplugThenReadAgain()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("tty-adapter"));
        SimProcess pulled({QStringLiteral("--archive"), archivePath_, QStringLiteral("--link"), link,
                           QStringLiteral("--baud"), QStringLiteral("115200"), QStringLiteral("--fault"),
                           QStringLiteral("unplug@20")});
        QVERIFY(!pulled.Path().isEmpty());
        PointSettingsAt(link);
        TestWindow form;
        QElapsedTimer clock;
        qint64 faultAt = -1;
        // Page 10 is in once block 19 is; the request for block 20 has gone out by then.
        connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&](int value) {
            if (value == 10)
                faultAt = clock.elapsed();
        });
        clock.start();
        form.Button1->click();
        QTRY_VERIFY_WITH_TIMEOUT(form.Button1->text() == QStringLiteral("Чтение"), 60000);
        const qint64 endedAt = clock.elapsed();
        QVERIFY(WaitForWorkers(form));
        QVERIFY(faultAt >= 0);
        qInfo("the window gave the button back %lld ms after the adapter went", endedAt - faultAt);
        QVERIFY2(endedAt - faultAt < 10000, "the download waited for a device that had gone");
        QCOMPARE(ConsoleLines(form).mid(4),
                 (QStringList{QStringLiteral("Прочитано неверное количество байт!"), QStringLiteral("Проверьте порт!"),
                              QStringLiteral("Порт %1, 115200 бод, блок 20 (адрес 0x0A00): связь с портом потеряна "
                                             "(устройство отключено?).")
                                  .arg(link)}));
        QCOMPARE(form.Memo1, ExpectedLines().mid(0, 20 * 16));

        SimProcess back({QStringLiteral("--archive"), archivePath_, QStringLiteral("--link"), link});
        QVERIFY(!back.Path().isEmpty());
        form.Button1->click();
        QTRY_VERIFY_WITH_TIMEOUT(form.Label1->text() == QStringLiteral("Выполнено!"), 60000);
        QVERIFY(WaitForWorkers(form));
        QCOMPARE(form.Memo1, ExpectedLines());
    }

    // A damaged reply is asked again as settings.ini's [Port] Retries allows, and the
    // window's log names the block.
    void retriesFromSettings()
    {
        SimProcess sim(
            {QStringLiteral("--archive"), archivePath_, QStringLiteral("--fault"), QStringLiteral("long@7")});
        PointSettingsAt(sim.Path());
        {
            QFile file(QString::fromLocal8Bit(qgetenv("GASARCHIVE_SETTINGS")));
            QVERIFY(file.open(QIODevice::Append));
            file.write("Retries=2\r\n");
        }
        TestWindow form;
        form.Button1->click();
        QTRY_VERIFY2_WITH_TIMEOUT(form.Label1->text() == QStringLiteral("Выполнено!"),
                                  qPrintable(ConsoleLines(form).join(u'\n')), 60000);
        QVERIFY(WaitForWorkers(form));
        QTRY_VERIFY_WITH_TIMEOUT(!form.History()->Busy(), 30000);
        QCoreApplication::processEvents();
        QCOMPARE(form.Memo1, ExpectedLines());
        const QStringList lines = ConsoleLines(form).mid(4);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.first(),
                 QStringLiteral("Блок 7 (адрес 0x0380): ответ длиннее 133 байт (пришло 134). "
                                "Повторный запрос 1 из 2."));
        QVERIFY(lines[1].startsWith(QStringLiteral("Записей: %1,").arg(ExpectedRows().size())));
        QVERIFY(lines[2].startsWith(QStringLiteral("В историю прибора «Неизвестно» добавлено новых записей: ")));
    }

    // What OK in the port dialog saves is what the next download opens.
    void portDialogChoiceUsedByNextDownload()
    {
        SimProcess sim({QStringLiteral("--archive"), archivePath_});
        PointSettingsAt(QStringLiteral("COM250"), 9600);
        const QString settingsPath = QString::fromLocal8Bit(qgetenv("GASARCHIVE_SETTINGS"));
        TestWindow form;
        TForm1 dialog(
            PortListResult{}, settingsPath, [&](const QString& line) { form.Log(line); }, &form);
        dialog.ComboBox2->setEditText(sim.Path());
        dialog.ComboBox1->setEditText(QStringLiteral("57600"));
        dialog.Button1->click();
        QCOMPARE(ConsoleLines(form).last(), QStringLiteral("Выбран порт ") + sim.Path());
        // The start-up lines keep what was read at start-up.
        QCOMPARE(ConsoleLines(form).at(1), QStringLiteral("Выбран порт COM250"));
        form.Button1->click();
        QTRY_VERIFY2_WITH_TIMEOUT(form.Label1->text() == QStringLiteral("Выполнено!"),
                                  qPrintable(ConsoleLines(form).join(u'\n')), 60000);
        QVERIFY(WaitForWorkers(form));
        QCOMPARE(form.Memo1, ExpectedLines());
    }

    // Sort and Open during a download start chart passes of their own; those must not
    // give the button back while the download goes on (it would then read "Чтение" and
    // a press would start another download instead of stopping this one).
    void sortOrOpenDuringDownloadKeepsStop()
    {
        const QString small = dir_.filePath(QStringLiteral("small.tx1"));
        QString error;
        QVERIFY(WriteTableFile(small, {HeaderRow(), {"01.01.2015 10:00:00", "2,5", "ацетон"}}, &error));
        SimProcess sim({QStringLiteral("--archive"), archivePath_, QStringLiteral("--baud"), QStringLiteral("9600")});
        PointSettingsAt(sim.Path(), 9600);
        TestWindow form;
        form.Button1->click();
        QTRY_VERIFY_WITH_TIMEOUT(form.ProgressBar1->value() >= 1, 30000);
        form.Button3->click();  // Sort
        form.nextFileName = small;
        form.N6->trigger();                         // Open
        QTRY_COMPARE(form.Chart->PointCount(), 1);  // Open's chart pass has run to its end
        QTest::qWait(200);
        QCOMPARE(form.Button1->text(), QStringLiteral("Стоп"));
        const int progress = form.ProgressBar1->value();
        QTRY_VERIFY_WITH_TIMEOUT(form.ProgressBar1->value() > progress, 30000);  // still downloading
        form.Button1->click();                                                   // Stop
        QVERIFY(WaitForWorkers(form));
        QCOMPARE(form.Button1->text(), QStringLiteral("Чтение"));
    }

    // A chart pass belongs to the table it was started for: Read clears the chart, and
    // a pass that Open started before it adds nothing to the new table's chart.
    void olderChartPassStaysOutOfANewTable()
    {
        const QString big = dir_.filePath(QStringLiteral("big.tx1"));
        TableRows rows{HeaderRow()};
        for (int i = 0; i < 400000; ++i)
            rows.push_back({QStringLiteral("01.01.2015 10:00:00"), QString::number(i % 100), QStringLiteral("ацетон")});
        QString error;
        QVERIFY(WriteTableFile(big, rows, &error));
        PointSettingsAt(QStringLiteral("/nonexistent/tty"));
        TestWindow form;
        form.nextFileName = big;
        form.N6->trigger();
        QTest::qWait(20);       // the pass has taken the rows and is building its points
        form.Button1->click();  // Read: a new, empty table
        QVERIFY(WaitForWorkers(form));
        QCoreApplication::processEvents();
        QCOMPARE(form.Chart->PointCount(), 0);
        QCOMPARE(form.Button1->text(), QStringLiteral("Чтение"));  // the set-up failure gives it back
    }

    // The README's picture: the window after a download of the demonstration archive.
    // Runs only when GA_SCREENSHOT names the file to write.
    void demoScreenshot()
    {
        if (!qEnvironmentVariableIsSet("GA_SCREENSHOT"))
            QSKIP("GA_SCREENSHOT not set");
        SimProcess sim({QStringLiteral("--demo")});
        PointSettingsAt(sim.Path());
        TestWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Button1->click();
        QTRY_VERIFY2_WITH_TIMEOUT(form.Label1->text() == QStringLiteral("Выполнено!"),
                                  qPrintable(ConsoleLines(form).join(u'\n')), 60000);
        QVERIFY(WaitForWorkers(form));
        QTest::qWait(200);
        QVERIFY(form.grab().save(QString::fromLocal8Bit(qgetenv("GA_SCREENSHOT"))));
    }

    void closeDuringDownload()
    {
        SimProcess sim({QStringLiteral("--archive"), archivePath_, QStringLiteral("--baud"), QStringLiteral("38400")});
        PointSettingsAt(sim.Path());
        auto* form = new TestWindow;
        form->show();
        form->Button1->click();
        QTRY_VERIFY_WITH_TIMEOUT(form->ProgressBar1->value() >= 3, 30000);
        QElapsedTimer closing;
        closing.start();
        form->close();
        QVERIFY(!form->WorkersRunning());
        delete form;
        // Generous: the port lets go within half a second; this only catches a hang.
        QVERIFY(closing.elapsed() < 5000);
        QSerialPort port(sim.Path());
        QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
    }
};

QTEST_MAIN(TestDownloadWindow)
#include "test_download_window.moc"
