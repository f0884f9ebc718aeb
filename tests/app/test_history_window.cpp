// The window and the archive history: every complete download goes in and the log says
// how many records were new; the table can be added by hand; an instrument's history
// opens into the table and the chart; a history that cannot be written (a file that is
// no database, a server that went away) costs one log line and nothing of the download.
#include "TestWindow.h"
#include "app/HistoryDialog.h"
#include "app/HistoryMenu.h"
#include "app/InstrumentsDialog.h"
#include "app/ResultsModel.h"
#include "chart/view/ChartView.h"
#include "common/ArchiveFacts.h"
#include "decode/ArchiveLines.h"
#include "decode/LineDecoder.h"
#include "history/HistorySettings.h"
#include "settings/SettingsStore.h"
#include "tablefile/TableFile.h"
#include "tests/support/FileDigest.h"
#include "tests/support/HistoryBackend.h"
#include "tests/support/RingArchive.h"
#include "tests/support/SimProcess.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

QChar Point() { return QLocale::system().decimalPoint().at(0); }

TableRow RingRow(int k) { return RingRow(k, Point()); }

// The log lines about the history.
QStringList HistoryLines(const TMainForm& form)
{
    QStringList lines;
    for (const QString& line : ConsoleLines(form))
        if (line.contains(QStringLiteral("истори"), Qt::CaseInsensitive))
            lines.append(line);
    return lines;
}

}  // namespace

class TestHistoryWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    HistoryBackend reader_;  // Python's sqlite3 for what the window stored

    void UseSettings(const QString& port, const QByteArray& history)
    {
        const QString path = dir_.filePath(QStringLiteral("settings.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Port]\r\nAddr=" + QFile::encodeName(port) + "\r\nBaudRate=115200\r\n[History]\r\n" + history);
        qputenv("GASARCHIVE_SETTINGS", path.toLocal8Bit());
    }

    // Runs one download to its end and waits until its history work has been shown.
    static void Download(TestWindow& form)
    {
        form.Button1->click();
        QTRY_VERIFY_WITH_TIMEOUT(!form.WorkersRunning(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!form.History()->Busy(), 60000);
        QCoreApplication::processEvents();
    }

    QString Read(const QString& db, const QString& sql)
    {
        QString out;
        if (!reader_.Read(db, sql, &out))
            qWarning("reader failed: %s", qPrintable(out));
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(reader_.Init(&error), qPrintable(error));
        for (int written : {9000, 10000, 14000}) {
            QFile file(dir_.filePath(QStringLiteral("ring%1.bin").arg(written)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(RingImage(written));
        }
    }

    void menuItems()
    {
        UseSettings(QStringLiteral("COM1"), "Enabled=0\r\n");
        TestWindow form;
        const QList<QAction*> menus = form.MainMenu1->actions();
        QStringList titles;
        for (QAction* menu : menus)
            titles.append(menu->text());
        QCOMPARE(titles, QStringList({"Файл", "Параметры", "Анализ", "История", "Справка"}));
        QCOMPARE(form.History()->AddTable->text(), QStringLiteral("Добавить таблицу в историю"));
        QCOMPARE(form.History()->OpenHistory->text(), QStringLiteral("Открыть историю прибора..."));
        QCOMPARE(form.History()->Instruments->text(), QStringLiteral("Приборы..."));
    }

    // Two downloads of a ring that wrapped between them, the second while a command-line
    // import of the same records runs: the log counts, the history holds the union once.
    void downloadsGoIntoHistory()
    {
        const QString db = dir_.filePath(QStringLiteral("downloads.sqlite"));
        SimProcess first({QStringLiteral("--archive"), dir_.filePath(QStringLiteral("ring10000.bin"))});
        QVERIFY(!first.Path().isEmpty());
        UseSettings(first.Path(), "Database=" + QFile::encodeName(db) + "\r\nInstrument=\xd6\xe5\xf5 1\r\n");
        TestWindow form;
        Download(form);
        QCOMPARE(
            HistoryLines(form),
            QStringList({QStringLiteral("В историю прибора «Цех 1» добавлено новых записей: 8191, уже известных: 0")}));
        QCOMPARE(Read(db, QStringLiteral("SELECT source FROM additions")),
                 QStringLiteral("порт %1, 115200 бод").arg(first.Path()));

        const QString image = dir_.filePath(QStringLiteral("ring14000.bin"));
        SimProcess second({QStringLiteral("--archive"), image});
        UseSettings(second.Path(), "Database=" + QFile::encodeName(db) + "\r\nInstrument=\xd6\xe5\xf5 1\r\n");
        QProcess cli;  // with this test's settings.ini: the same history, the same instrument
        form.Button1->click();
        cli.start(qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli"),
                  {QStringLiteral("history"), QStringLiteral("import"), image});
        QTRY_VERIFY_WITH_TIMEOUT(!form.WorkersRunning(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!form.History()->Busy(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(cli.state() == QProcess::NotRunning, 60000);
        QCOMPARE(cli.exitCode(), 0);
        QCoreApplication::processEvents();
        const QStringList lines = HistoryLines(form);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].startsWith(QStringLiteral("В историю прибора «Цех 1» добавлено новых записей: ")),
                 qPrintable(lines[1]));
        QCOMPARE(Read(db, QStringLiteral("SELECT count(*) FROM records")), QStringLiteral("12191"));
        QCOMPARE(Read(db, QStringLiteral("SELECT sum(new_count), sum(known_count) FROM additions")),
                 QStringLiteral("12191|12382"));
        // The download is in the table as always.
        QCOMPARE(form.Label1->text(), QStringLiteral("Выполнено!"));
        QCOMPARE(int(form.Table()->Rows().size()), kRingSlots + 1);
    }

    // The history records the port and rate the download used, not what settings.ini
    // says by the time it ends: «Настройки COM» may be changed while a download runs.
    void portChangedDuringDownload()
    {
        const QString db = dir_.filePath(QStringLiteral("changed.sqlite"));
        // A late reply half-way keeps the download running while the settings change.
        SimProcess sim({QStringLiteral("--archive"), dir_.filePath(QStringLiteral("ring9000.bin")),
                        QStringLiteral("--delay-at"), QStringLiteral("256:5000")});
        QVERIFY(!sim.Path().isEmpty());
        UseSettings(sim.Path(), "Database=" + QFile::encodeName(db) + "\r\n");
        TestWindow form;
        form.Button1->click();
        QTRY_VERIFY_WITH_TIMEOUT(form.ProgressBar1->value() >= 8, 60000);
        const QString path = dir_.filePath(QStringLiteral("settings.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Port]\r\nAddr=COM9\r\nBaudRate=9600\r\n[History]\r\nDatabase=" + QFile::encodeName(db) + "\r\n");
        file.close();
        QVERIFY(form.WorkersRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!form.WorkersRunning(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!form.History()->Busy(), 60000);
        QCoreApplication::processEvents();
        QCOMPARE(HistoryLines(form).size(), 1);
        QCOMPARE(Read(db, QStringLiteral("SELECT source FROM additions")),
                 QStringLiteral("порт %1, 115200 бод").arg(sim.Path()));
    }

    // The history of an instrument for a range and a substance opens into the table and
    // the chart; Save writes it as it writes a download.
    void openHistoryIntoTable()
    {
        const QString db = dir_.filePath(QStringLiteral("open.sqlite"));
        const QString image = dir_.filePath(QStringLiteral("ring9000.bin"));
        UseSettings(QStringLiteral("COM1"), "Database=" + QFile::encodeName(db) + "\r\nInstrument=B\r\n");
        QProcess cli;
        cli.start(qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli"),
                  {QStringLiteral("history"), QStringLiteral("import"), image});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);

        TestWindow form;
        bool asked = false;
        QDateTime offeredFrom;
        QString offeredInstrument;
        form.History()->runDialog = [&](HistoryDialog& dialog) {
            asked = true;
            offeredFrom = dialog.fromEdit->dateTime();
            offeredInstrument = dialog.instrumentBox->currentText();
            dialog.fromEdit->setDateTime(QDateTime(QDate(2015, 2, 27), QTime(0, 0), Qt::UTC));
            dialog.toEdit->setDateTime(QDateTime(QDate(2015, 2, 28), QTime(23, 59, 59), Qt::UTC));
            dialog.substanceBox->setCurrentText(QStringLiteral("изобутилен"));
            return true;
        };
        form.History()->OpenHistory->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(asked && !form.History()->Busy(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!form.WorkersRunning(), 30000);
        QCoreApplication::processEvents();
        // The dialog offered the instrument of settings.ini and the span of its records.
        QCOMPARE(offeredInstrument, QStringLiteral("B"));
        QCOMPARE(offeredFrom, RingStart().addSecs(qint64(9000 - kRingSlots) * 60));
        // Record k is at 25.02.2015 08:00 + k minutes; isobutylene (code 5) is records
        // 2500..2999, all within the two days.
        TableRows expected{HeaderRow()};
        int points = 0;
        for (int k = 2500; k < 3000; ++k) {
            expected.push_back(RingRow(k));
            points += expected.back()[1] == QStringLiteral("Отказ") ? 0 : 1;
        }
        QVERIFY(form.Table()->Rows() == expected);
        QTRY_COMPARE(form.Chart->PointCount(), points);
        QCOMPARE(ConsoleLines(form).last(),
                 QStringLiteral("Открыта история прибора «B» с 27.02.2015 00:00:00 по 28.02.2015 23:59:59, изобутилен: "
                                "записей 500"));
        // Save works on it as on a download.
        form.nextFileName = dir_.filePath(QStringLiteral("opened"));
        form.N2->trigger();
        TableRows saved;
        QString error;
        QVERIFY2(ReadTableFile(dir_.filePath(QStringLiteral("opened.tx1")), saved, &error), qPrintable(error));
        QVERIFY(saved == expected);
    }

    // The registry through the window's dialog: an instrument added, calibrated (due
    // yesterday) and bump-tested, then chosen for downloads; the next download's log
    // warns of the overdue calibration once.
    void instrumentsDialog()
    {
        const QString db = dir_.filePath(QStringLiteral("registry.sqlite"));
        UseSettings(QStringLiteral("COM1"), "Database=" + QFile::encodeName(db) + "\r\nInstrument=B\r\n");
        TestWindow form;
        const QDate today = QDate::currentDate();
        QString overdueShown;
        QString statusShown;
        form.History()->runInstruments = [&](InstrumentsDialog& dialog) {
            QStringList texts = {QStringLiteral("Цех 1"), QStringLiteral("УЛО-3"), QStringLiteral("1234"),
                                 QStringLiteral("заметка")};
            dialog.runForm = [&](QDialog& fields) {
                const QList<QLineEdit*> edits = fields.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
                for (int i = 0; i < edits.size() && i < texts.size(); ++i)
                    edits[i]->setText(texts[i]);
                const QList<QDateEdit*> dates = fields.findChildren<QDateEdit*>(Qt::FindDirectChildrenOnly);
                if (dates.size() == 2) {
                    dates[0]->setDate(today.addYears(-1));
                    dates[1]->setDate(today.addDays(-1));
                }
                return true;
            };
            dialog.AddClick();
            QCOMPARE(dialog.table->rowCount(), 1);
            dialog.table->selectRow(0);
            texts = {QStringLiteral("Иванов"), QStringLiteral("С-1")};
            dialog.CalibrateClick();
            texts = {QStringLiteral("ацетон"), QStringLiteral("Петров")};
            dialog.BumpClick();
            dialog.ChooseClick();
            overdueShown = dialog.table->item(0, 5)->text();
            statusShown = dialog.status->text();
        };
        form.History()->Instruments->trigger();
        QCOMPARE(overdueShown,
                 today.addDays(-1).toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" (просрочена)"));
        QCOMPARE(statusShown, QStringLiteral("Считывания добавляются в историю прибора «Цех 1»."));
        QCOMPARE(ChooseHistory(SettingsFilePath()).instrument, QStringLiteral("Цех 1"));
        QCOMPARE(Read(db, QStringLiteral("SELECT name, model, serial, notes FROM instruments")),
                 QStringLiteral("Цех 1|УЛО-3|1234|заметка"));
        QCOMPARE(Read(db, QStringLiteral("SELECT done_on, due_on, done_by, certificate FROM calibrations")),
                 QStringLiteral("%1|%2|Иванов|С-1")
                     .arg(today.addYears(-1).toString(Qt::ISODate), today.addDays(-1).toString(Qt::ISODate)));
        QCOMPARE(Read(db, QStringLiteral("SELECT done_on, gas, passed, done_by FROM bump_tests")),
                 QStringLiteral("%1|ацетон|1|Петров").arg(today.toString(Qt::ISODate)));

        form.History()->DownloadComplete(LinesOfImage(RingImage(9000)), QStringLiteral("COM1"), 115200);
        QTRY_VERIFY_WITH_TIMEOUT(!form.History()->Busy(), 30000);
        QCoreApplication::processEvents();
        const QStringList warnings = ConsoleLines(form).filter(QStringLiteral("просрочена"));
        QCOMPARE(warnings,
                 QStringList{QStringLiteral("поверка прибора «Цех 1» просрочена: срок %1")
                                 .arg(today.addDays(-1).toString(Qt::ISODate))});
        QCOMPARE(Read(db, QStringLiteral("SELECT record_count FROM instruments")), QStringLiteral("8191"));
    }

    void addCurrentTable()
    {
        const QString db = dir_.filePath(QStringLiteral("table.sqlite"));
        UseSettings(QStringLiteral("COM1"), "Database=" + QFile::encodeName(db) + "\r\n");
        TableRows rows{HeaderRow()};
        for (int k = 0; k < 300; ++k)
            rows.push_back(RingRow(k));
        QString error;
        QVERIFY2(WriteTableFile(dir_.filePath(QStringLiteral("t.tx1")), rows, &error), qPrintable(error));
        TestWindow form;
        form.nextFileName = dir_.filePath(QStringLiteral("t.tx1"));
        form.N6->trigger();
        for (const char* expected : {"новых записей: 300, уже известных: 0", "новых записей: 0, уже известных: 300"}) {
            form.History()->AddTable->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(!form.History()->Busy(), 30000);
            QCoreApplication::processEvents();
            QCOMPARE(ConsoleLines(form).last(),
                     QStringLiteral("В историю прибора «Неизвестно» добавлено ") + QString::fromUtf8(expected));
        }
        QCOMPARE(Read(db, QStringLiteral("SELECT source FROM additions LIMIT 1")), QStringLiteral("таблица окна"));
    }

    void turnedOff()
    {
        const QString db = dir_.filePath(QStringLiteral("off.sqlite"));
        UseSettings(QStringLiteral("COM1"), "Enabled=0\r\nDatabase=" + QFile::encodeName(db) + "\r\n");
        TestWindow form;
        // What the window calls once a download is decoded to its end.
        form.History()->DownloadComplete(LinesOfImage(RingImage(9000)), QStringLiteral("COM1"), 115200);
        QTRY_VERIFY_WITH_TIMEOUT(!form.History()->Busy(), 30000);
        QCoreApplication::processEvents();
        QVERIFY(HistoryLines(form).isEmpty());
        QVERIFY(!QFile::exists(db));
    }

    // A history file that is no database: one log line, the file as it was, the
    // download in the table and the chart.
    void brokenHistoryFile()
    {
        SimProcess sim({QStringLiteral("--archive"), dir_.filePath(QStringLiteral("ring9000.bin"))});
        const QString db = dir_.filePath(QStringLiteral("broken.sqlite"));
        QFile file(db);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(10000, 'x'));
        file.close();
        const QByteArray before = FileDigest(db);
        UseSettings(sim.Path(), "Database=" + QFile::encodeName(db) + "\r\n");
        TestWindow form;
        Download(form);
        const QStringList lines = HistoryLines(form);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("История не записана: файл истории ")), qPrintable(lines[0]));
        QCOMPARE(FileDigest(db), before);
        QCOMPARE(form.Label1->text(), QStringLiteral("Выполнено!"));
        QCOMPARE(int(form.Table()->Rows().size()), kRingSlots + 1);
        QTRY_VERIFY_WITH_TIMEOUT(form.Chart->PointCount() > 8000, 30000);
    }

    // A team's PostgreSQL history: a download goes in; once the server has gone
    // away, the next download is shown all the same, with one line saying why the
    // history was not written (and no password in it).
    void serverGoesAway()
    {
        PgServer server;
        QString error;
        QVERIFY2(server.Start(&error), qPrintable(error));
        QVERIFY2(server.CreateDatabase(QStringLiteral("team"), &error), qPrintable(error));
        SimProcess sim({QStringLiteral("--archive"), dir_.filePath(QStringLiteral("ring9000.bin"))});
        UseSettings(sim.Path(), "Database=" + server.Url(QStringLiteral("team")).toUtf8() + "\r\nInstrument=T\r\n");
        TestWindow form;
        form.History()->DownloadComplete(LinesOfImage(RingImage(9000)), QStringLiteral("COM1"), 115200);
        QTRY_VERIFY_WITH_TIMEOUT(!form.History()->Busy(), 30000);
        QCoreApplication::processEvents();
        QCOMPARE(
            HistoryLines(form),
            QStringList({QStringLiteral("В историю прибора «T» добавлено новых записей: 8191, уже известных: 0")}));
        QString count;
        QVERIFY(server.Psql(QStringLiteral("team"), QStringLiteral("SELECT count(*) FROM records"), &count));
        QCOMPARE(count, QStringLiteral("8191"));

        server.Halt();
        Download(form);
        const QStringList lines = HistoryLines(form);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(
            lines[1].startsWith(QStringLiteral("История не записана: история postgresql://gasarchive:***@127.0.0.1:")),
            qPrintable(lines[1]));
        QVERIFY(!ConsoleLines(form).join(QLatin1Char('\n')).contains(QStringLiteral("s3cr")));
        QCOMPARE(form.Label1->text(), QStringLiteral("Выполнено!"));
        QCOMPARE(int(form.Table()->Rows().size()), kRingSlots + 1);
    }
};

QTEST_MAIN(TestHistoryWindow)
#include "test_history_window.moc"
