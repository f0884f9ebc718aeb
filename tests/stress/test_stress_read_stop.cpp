// An impatient operator against the simulated instrument: 200 Read/Stop cycles at
// random moments (a fixed seed, so a failure can be replayed), Open, Sort and Save
// thrown in at random, some of them while a download runs, and at the end the window
// closed in the middle of a download. Meant to be run under ThreadSanitizer too.
//
// Every download that ran to its end must leave exactly the archive's rows; one that
// saw a Sort on its way must leave the same rows in some order; the window must end
// with no worker left behind and the port free.
#include "TestWindow.h"
#include "app/ResultsModel.h"
#include "chart/view/ChartView.h"
#include "decode/LineDecoder.h"
#include "tablefile/TableFile.h"
#include "tests/support/RandomArchive.h"
#include "tests/support/RowTextOrder.h"
#include "tests/support/SimProcess.h"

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

#include <algorithm>
#include <memory>

namespace {

const QString kRead = QStringLiteral("Чтение");
const QString kStop = QStringLiteral("Стоп");
const QString kDone = QStringLiteral("Выполнено!");

constexpr int kCycles = 200;
constexpr quint32 kSeed = 20270117;
// How long a download is given to reach its end when the cycle waits for it; only
// catches a hang (an unpaced download takes well under a second in a plain build).
constexpr int kCompletionTimeoutMs = 120000;

// Counts the decoding passes that reached their end, so a "Выполнено!" left over from
// an earlier download is never taken for this one's.
class StressWindow : public TestWindow {
public:
    int doneCount = 0;
    void ShowDone() override
    {
        ++doneCount;
        TestWindow::ShowDone();
    }
    void ResetReadButton() override
    {
        if (qEnvironmentVariableIsSet("GA_STRESS_TRACE"))
            qInfo("  ResetReadButton");
        TestWindow::ResetReadButton();
    }
};

TableRows Sorted(TableRows rows)
{
    std::sort(rows.begin(), rows.end(), RowTextsBefore);
    return rows;
}

enum class Action { Open, Sort, Save };

}  // namespace

class TestStressReadStop : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QByteArray archive_;
    QStringList expectedLines_;
    TableRows expectedRows_;  // the header row, then the archive's rows
    int expectedPoints_ = 0;
    QString openPath_;
    TableRows openRows_;
    QString settingsPath_;
    QString pointedAt_;

    struct Tally {
        int completed = 0;        // downloads that reached their end and were checked
        int completedSorted = 0;  // ... of which saw a Sort on their way
        int completedOpened = 0;  // reached their end after an Open on their way (not compared)
        int stopped = 0;
        int waitedFor = 0;
        int opens = 0, sorts = 0, saves = 0, duringDownload = 0;
        int paced = 0;
    } tally_;

    void PointSettingsAt(const QString& port)
    {
        if (port == pointedAt_)
            return;
        QFile file(settingsPath_);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[Port]\r\nAddr=%1\r\nBaudRate=115200\r\n").arg(port).toLocal8Bit());
        pointedAt_ = port;
    }

    // Runs one file or table command the way the operator would, and checks what it left.
    void Do(StressWindow& form, Action action, int cycle, bool* sorted, bool* opened)
    {
        switch (action) {
        case Action::Open:
            ++tally_.opens;
            form.nextFileName = openPath_;
            form.N6->trigger();
            QCOMPARE(form.Table()->Rows(), openRows_);
            *opened = true;
            break;
        case Action::Sort: {
            ++tally_.sorts;
            const TableRows before = form.Table()->Rows();
            form.Button3->click();
            const TableRows& after = form.Table()->Rows();
            QCOMPARE(after.size(), before.size());
            QCOMPARE(after.front(), before.front());
            QCOMPARE(Sorted(TableRows(after.begin() + 1, after.end())),
                     Sorted(TableRows(before.begin() + 1, before.end())));
            *sorted = true;
            break;
        }
        case Action::Save: {
            ++tally_.saves;
            const QString name = dir_.filePath(QStringLiteral("saved%1").arg(cycle % 4));
            form.nextFileName = name;
            const TableRows table = form.Table()->Rows();
            form.N2->trigger();
            QVERIFY2(form.errors.isEmpty(), qPrintable(form.errors.join(QLatin1Char('\n'))));
            TableRows back;
            QString error;
            QVERIFY2(ReadTableFileAs(name + QStringLiteral(".tx1"), TableFileKind::Tx1, back, &error),
                     qPrintable(error));
            QCOMPARE(back, table);
            break;
        }
        }
        QVERIFY2(form.errors.isEmpty(), qPrintable(form.errors.join(QLatin1Char('\n'))));
    }

    // What a download that reached its end must have left.
    void CheckCompleted(const StressWindow& form, bool sorted, bool chartQuiet)
    {
        QCOMPARE(form.Memo1, expectedLines_);
        const TableRows& rows = form.Table()->Rows();
        if (sorted) {
            QCOMPARE(rows.size(), expectedRows_.size());
            QCOMPARE(rows.front(), expectedRows_.front());
            QCOMPARE(Sorted(TableRows(rows.begin() + 1, rows.end())),
                     Sorted(TableRows(expectedRows_.begin() + 1, expectedRows_.end())));
            return;
        }
        QCOMPARE(rows.size(), expectedRows_.size());
        QVERIFY(rows == expectedRows_);
        QCOMPARE(form.Button1->text(), kRead);
        // A chart pass an earlier Open or Sort started may still add its points after
        // Read cleared the chart; only a download that began with a quiet chart is counted.
        if (chartQuiet)
            QCOMPARE(form.Chart->PointCount(), expectedPoints_);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        archive_ = MakeRandomArchive(20261216);
        const QString archivePath = dir_.filePath(QStringLiteral("archive.bin"));
        QFile file(archivePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(archive_);
        file.close();

        expectedLines_ = DownloadLines(archive_);
        expectedRows_.push_back({QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")});
        for (const TableRow& row : DownloadRows(archive_, QLocale::system().decimalPoint().at(0))) {
            expectedRows_.push_back(row);
            expectedPoints_ += row[1].contains(QStringLiteral("Отказ")) ? 0 : 1;
        }
        QVERIFY(expectedRows_.size() > 1000);

        // The file Open brings in: a slice of the archive's rows, sorted, so that it
        // differs from any download's table.
        TableRows slice(expectedRows_.begin() + 1, expectedRows_.begin() + 3001);
        std::sort(slice.begin(), slice.end(), RowTextsBefore);
        openRows_ = {expectedRows_.front()};
        openRows_.insert(openRows_.end(), slice.begin(), slice.end());
        openPath_ = dir_.filePath(QStringLiteral("opened.tx1"));
        QString error;
        QVERIFY2(WriteTableFileAs(openPath_, TableFileKind::Tx1, openRows_, &error), qPrintable(error));
        TableRows read;
        QVERIFY2(ReadTableFileAs(openPath_, TableFileKind::Tx1, read, &error), qPrintable(error));
        QCOMPARE(read, openRows_);

        settingsPath_ = dir_.filePath(QStringLiteral("settings.ini"));
        qputenv("GASARCHIVE_SETTINGS", settingsPath_.toLocal8Bit());
    }

    void readStopCycles()
    {
        const QString archivePath = dir_.filePath(QStringLiteral("archive.bin"));
        SimProcess fast({QStringLiteral("--archive"), archivePath});
        SimProcess paced(
            {QStringLiteral("--archive"), archivePath, QStringLiteral("--baud"), QStringLiteral("115200")});
        QVERIFY(!fast.Path().isEmpty());
        QVERIFY(!paced.Path().isEmpty());
        PointSettingsAt(fast.Path());

        QRandomGenerator random(kSeed);
        auto* form = new StressWindow;
        form->show();

        for (int cycle = 0; cycle < kCycles; ++cycle) {
            // One download in five on the paced line, where a stop lands mid-transfer.
            const bool usePaced = random.bounded(5) == 0;
            PointSettingsAt(usePaced ? paced.Path() : fast.Path());
            tally_.paced += usePaced ? 1 : 0;

            // A decoding pass whose chart pass ended short leaves "Стоп": that stops first.
            if (form->Button1->text() == kStop)
                form->Button1->click();
            QCOMPARE(form->Button1->text(), kRead);
            const bool chartQuiet = !form->WorkersRunning();
            const int doneBefore = form->doneCount;
            const int consoleBefore = int(ConsoleLines(*form).size());
            form->Button1->click();
            QCOMPARE(form->Button1->text(), kStop);

            // How long before Stop: mostly soon, sometimes a while, and one in four
            // (on the fast line) until the download has reached its end.
            const int kind = random.bounded(20);
            const bool toTheEnd = !usePaced && kind < 5;
            const int interval = toTheEnd ? kCompletionTimeoutMs
                : kind < 16               ? int(random.bounded(300))
                                          : 300 + int(random.bounded(1200));
            // Now and then a command in the middle of the download.
            const bool midAction = random.bounded(5) == 0;
            const int actionAt =
                midAction ? int(random.bounded(interval == kCompletionTimeoutMs ? 600 : interval + 1)) : -1;
            const auto midKind = Action(random.bounded(3));

            bool sorted = false, opened = false, acted = false, completed = false;
            if (qEnvironmentVariableIsSet("GA_STRESS_TRACE"))
                qInfo("cycle %d paced %d interval %d mid %d/%d quiet %d", cycle, int(usePaced), interval,
                      int(midAction), int(midKind), int(chartQuiet));
            QElapsedTimer clock;
            clock.start();
            qint64 lastBusy = 0;
            while (true) {
                if (form->doneCount > doneBefore && form->Label1->text() == kDone && !form->WorkersRunning()) {
                    completed = true;
                    break;
                }
                const qint64 elapsed = clock.elapsed();
                if (elapsed >= interval)
                    break;
                if (midAction && !acted && elapsed >= actionAt) {
                    acted = true;
                    ++tally_.duringDownload;
                    Do(*form, midKind, cycle, &sorted, &opened);
                    if (QTest::currentTestFailed())
                        return;
                }
                // A download that ended without reaching its end while being waited for
                // (a wrong-length reply, say) is a failure of its own. One queued behind
                // an earlier one is not running yet either, but only for a moment.
                if (form->WorkersRunning())
                    lastBusy = elapsed;
                if (toTheEnd && elapsed - lastBusy > 2000 && form->doneCount == doneBefore)
                    QFAIL(qPrintable(QStringLiteral("cycle %1: the download ended short:\n").arg(cycle)
                                     + ConsoleLines(*form).join(QLatin1Char('\n'))));
                QTest::qWait(int(std::min<qint64>(5, interval - elapsed)));
            }
            if (qEnvironmentVariableIsSet("GA_STRESS_TRACE"))
                qInfo("  end: completed %d button %s label %s workers %d\n%s", int(completed),
                      qPrintable(form->Button1->text()), qPrintable(form->Label1->text()), int(form->WorkersRunning()),
                      qPrintable(ConsoleLines(*form).mid(consoleBefore).join(QLatin1Char('|'))));
            if (toTheEnd)
                QVERIFY2(completed, qPrintable(QStringLiteral("cycle %1: no end within the time allowed").arg(cycle)));

            if (completed) {
                if (opened) {
                    ++tally_.completedOpened;
                } else {
                    ++tally_.completed;
                    tally_.completedSorted += sorted ? 1 : 0;
                    tally_.waitedFor += toTheEnd ? 1 : 0;
                    CheckCompleted(*form, sorted, chartQuiet && !acted);
                    if (QTest::currentTestFailed()) {
                        qWarning("cycle %d (sorted %d)", cycle, int(sorted));
                        return;
                    }
                }
            } else if (form->Button1->text() == kStop) {
                ++tally_.stopped;
                form->Button1->click();
                QCOMPARE(form->Button1->text(), kRead);
            }

            // Between downloads, a command one time in three (the stopped download may
            // still be winding down).
            if (random.bounded(3) == 0) {
                bool s = false, o = false;
                Do(*form, Action(random.bounded(3)), cycle, &s, &o);
                if (QTest::currentTestFailed())
                    return;
            }
        }

        // Both lines are sound: a port found busy or a reply cut short could only come
        // from a download that opened the port while an earlier one still held it.
        for (const QString& line : ConsoleLines(*form)) {
            QVERIFY2(line != QStringLiteral("Порт закрыт. Не удалось инициировать опрос концентрации.")
                         && line != QStringLiteral("Прочитано неверное количество байт!"),
                     qPrintable(line));
        }

        // The last download: closed in the middle, on the paced line.
        PointSettingsAt(paced.Path());
        if (form->Button1->text() == kStop)
            form->Button1->click();
        form->Button1->click();
        QTRY_VERIFY_WITH_TIMEOUT(form->ProgressBar1->value() >= 3 && form->Label1->text() != kDone, 60000);
        form->close();
        QVERIFY2(!form->WorkersRunning(), "a worker outlived the window's close");
        delete form;
        // The port has been let go of.
        QSerialPort port(paced.Path());
        QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
        port.close();

        qInfo("%d cycles (%d on the paced line): %d downloads reached their end and were compared "
              "(%d waited for, %d with a Sort on the way), %d more ended after an Open on the way; "
              "%d stopped; %d Open, %d Sort, %d Save (%d during a download)",
              kCycles, tally_.paced, tally_.completed, tally_.waitedFor, tally_.completedSorted, tally_.completedOpened,
              tally_.stopped, tally_.opens, tally_.sorts, tally_.saves, tally_.duringDownload);
        QVERIFY(tally_.completed >= 20);
    }
};

QTEST_MAIN(TestStressReadStop)
#include "test_stress_read_stop.moc"
