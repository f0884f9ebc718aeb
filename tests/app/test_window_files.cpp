// The window's file commands at their limits: Open of a file whose table would not fit
// in memory or is no text, Export under a name without an extension, the question before
// a file is replaced, where the table stands after Open, what the log says, and the
// folder the dialogs start in.
#include "TestWindow.h"
#include "app/ResultsModel.h"
#include "chart/view/ChartView.h"
#include "settings/SettingsStore.h"
#include "tablefile/TableFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

namespace {

TableRows MarkedRows()
{
    return {
        {QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")},
        {QStringLiteral("01.02.2015 10:20:30"), QStringLiteral("12,5 (Порог 1)"), QStringLiteral("ацетон")},
        {QStringLiteral("01.02.2015 10:20:40"), QStringLiteral("Отказ"), QStringLiteral("ацетон")},
        {QStringLiteral("01.02.2015 10:20:50"), QStringLiteral("3,5"), QStringLiteral("пары ДТ")},
    };
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A table of n records, numbered in their concentrations.
TableRows NumberedRows(int n)
{
    TableRows rows{MarkedRows().front()};
    for (int r = 1; r <= n; ++r)
        rows.push_back({QStringLiteral("01.02.2015 10:20:30"), QString::number(r), QStringLiteral("ацетон")});
    return rows;
}

}  // namespace

class TestWindowFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        qputenv("GASARCHIVE_SETTINGS", QFile::encodeName(dir_.filePath(QStringLiteral("settings.ini"))));
    }

    // Save and Export ask before an existing file is replaced: the dialog about the name
    // as chosen, the window when its ending made the name of an existing file. "No"
    // keeps the file as it was and writes nothing to the log.
    void replacingAsks_data()
    {
        QTest::addColumn<QString>("command");  // "save" or "export"
        QTest::addColumn<QString>("chosen");   // the name chosen in the dialog
        QTest::addColumn<QString>("existing");
        QTest::addColumn<bool>("replace");
        for (const bool replace : {false, true}) {
            const char* answer = replace ? "replaced" : "kept";
            QTest::addRow("save, name with its ending, %s", answer) << "save"
                                                                    << "a.tx1"
                                                                    << "a.tx1" << replace;
            QTest::addRow("save, ending added, %s", answer) << "save"
                                                            << "b"
                                                            << "b.tx1" << replace;
            QTest::addRow("export, name with its ending, %s", answer) << "export"
                                                                      << "c.xls"
                                                                      << "c.xls" << replace;
            QTest::addRow("export, ending added, %s", answer) << "export"
                                                              << "d"
                                                              << "d.xlsx" << replace;
        }
    }
    void replacingAsks()
    {
        QFETCH(QString, command);
        QFETCH(QString, chosen);
        QFETCH(QString, existing);
        QFETCH(bool, replace);
        QTemporaryDir here;
        const QString path = here.filePath(existing);
        const QByteArray old("the only copy of last month's readings\r\n");
        QVERIFY(WriteBytes(path, old));
        TestWindow form;
        form.Table()->SetRows(MarkedRows());
        const QStringList log = ConsoleLines(form);
        form.nextFileName = here.filePath(chosen);
        form.replaceAnswer = replace;
        (command == QLatin1String("save") ? form.N2 : form.Excel1)->trigger();

        QCOMPARE(form.replaceQuestions, QStringList{path});
        QVERIFY2(form.errors.isEmpty(), qPrintable(form.errors.join(u'\n')));
        QCOMPARE(QDir(here.path()).entryList(QDir::Files), QStringList{existing});
        if (!replace) {
            QCOMPARE(Contents(path), old);
            QCOMPARE(ConsoleLines(form), log);
            return;
        }
        QVERIFY(Contents(path) != old);
        if (command == QLatin1String("save")) {
            TableRows back;
            QString error;
            QVERIFY2(ReadTableFileAs(path, TableFileKind::Tx1, back, &error), qPrintable(error));
            QCOMPARE(back, MarkedRows());
        } else {
            QVERIFY(Contents(path).startsWith("PK"));
        }
        QCOMPARE(ConsoleLines(form).size(), log.size() + 1);
        QVERIFY(ConsoleLines(form).last().endsWith(path));
    }

    // A new name is written without a question.
    void newNameNotAsked()
    {
        QTemporaryDir here;
        TestWindow form;
        form.replaceAnswer = false;
        form.nextFileName = here.filePath(QStringLiteral("new"));
        form.N2->trigger();
        form.Excel1->trigger();
        QVERIFY(form.replaceQuestions.isEmpty());
        QVERIFY(QFile::exists(form.nextFileName + QStringLiteral(".tx1")));
        QVERIFY(QFile::exists(form.nextFileName + QStringLiteral(".xlsx")));
    }

    // What is no text is refused, naming the file; the table, the chart and the log
    // stay as they were.
    void notTextRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QByteArray png;
        {
            QBuffer buffer(&png);
            QVERIFY(buffer.open(QIODevice::WriteOnly));
            QVERIFY(picture.save(&buffer, "PNG"));
        }
        QTest::newRow("a picture renamed .tx1") << png << "it holds NUL characters";
        QTest::newRow("UTF-8 mark, windows-1251 text")
            << QByteArray("\xEF\xBB\xBF\xC4\xE0\xF2\xE0,\xCA\r\n") << "its first 64 KiB are not UTF-8 text";
    }
    void notTextRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = dir_.filePath(QStringLiteral("picture.tx1"));
        QVERIFY(WriteBytes(path, bytes));
        OpenIsRefused(path, QStringLiteral("It is not a table: "), reason);
        QFile::remove(path);
    }

    // A table opened or downloaded shows from its first row, not where the last one
    // stood.
    void newTableStartsAtTheTop()
    {
        QVERIFY(WriteBytes(dir_.filePath(QStringLiteral("settings.ini")), "[Port]\r\nAddr=/nonexistent/tty\r\n"));
        const QString path = dir_.filePath(QStringLiteral("long.tx1"));
        QString error;
        QVERIFY2(WriteTableFileAs(path, TableFileKind::Tx1, NumberedRows(3000), &error), qPrintable(error));
        TestWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QScrollBar* bar = form.Grid2->verticalScrollBar();
        const auto scrolledDown = [&] {
            form.Table()->SetRows(NumberedRows(5000));
            form.Grid2->scrollToBottom();
            return QTest::qWaitFor([&] { return bar->value() > 2000; }, 30000);
        };

        QVERIFY(scrolledDown());
        form.nextFileName = path;
        form.N6->trigger();
        QVERIFY(form.errors.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(form.Grid2->rowAt(0), 0, 30000);
        QCOMPARE(bar->value(), 0);
        QVERIFY(WaitForWorkers(form));

        QVERIFY(scrolledDown());
        form.Button1->click();  // Read: the port does not open, the table is the blank one
        QTRY_COMPARE_WITH_TIMEOUT(form.Grid2->rowAt(0), 0, 30000);
        QVERIFY(WaitForWorkers(form));
        form.Button1->click();  // Stop
        QFile::remove(dir_.filePath(QStringLiteral("settings.ini")));
    }

    // Export and print say in the log what they wrote; an empty table opened draws no
    // chart, so the log says none was drawn, and the status of an earlier download goes.
    void logSaysWhatWasWritten()
    {
        TestWindow form;
        form.Table()->SetRows(MarkedRows());
        form.StartChart();
        QVERIFY(WaitForWorkers(form));
        form.nextFileName = dir_.filePath(QStringLiteral("logged"));
        form.Excel1->trigger();
        QCOMPARE(ConsoleLines(form).last(), QStringLiteral("Экспортирован файл ") + form.nextFileName + ".xlsx");
        form.pdfOutput = dir_.filePath(QStringLiteral("logged.pdf"));
        form.N7->trigger();
        QVERIFY2(form.errors.isEmpty(), qPrintable(form.errors.join(u'\n')));
        QCOMPARE(ConsoleLines(form).last(), QStringLiteral("График напечатан в файл ") + form.pdfOutput);

        const QString blank = dir_.filePath(QStringLiteral("blank.tx1"));
        QVERIFY(WriteBytes(blank, "\xC4\xE0\xF2\xE0,x,y\r\n,,\r\n"));
        form.Label1->setText(QStringLiteral("Выполнено!"));  // as a download leaves it
        form.nextFileName = blank;
        form.N6->trigger();
        QCOMPARE(ConsoleLines(form).last(), QStringLiteral("Открыт файл ") + blank);
        QCOMPARE(form.Label1->text(), QString());
        QVERIFY(WaitForWorkers(form));
        QCOMPARE(ConsoleLines(form).last(), QStringLiteral("Открыт файл ") + blank);
        QCOMPARE(form.Chart->PointCount(), 0);
    }

    // The dialogs start in the folder a file was last chosen in, by any of them, in this
    // run and the next; before any choice, and when that folder is gone, not in the
    // working folder.
    void dialogsStartInTheLastFolder()
    {
        const QString settings = dir_.filePath(QStringLiteral("settings.ini"));
        QFile::remove(settings);
        QTemporaryDir work;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        {
            TestWindow fresh;
            for (QFileDialog* dialog : {fresh.Open, fresh.Save, fresh.Save2})
                QVERIFY2(dialog->directory().absolutePath() != work.path(), qPrintable(dialog->objectName()));
        }
        QVERIFY(QDir::setCurrent(before));

        QTemporaryDir chosen;
        const QString folder = QDir(chosen.path()).absolutePath();
        {
            TestWindow form;
            form.nextFileName = chosen.filePath(QStringLiteral("table"));
            form.N2->trigger();
            QVERIFY(QFile::exists(form.nextFileName + QStringLiteral(".tx1")));
            for (QFileDialog* dialog : {form.Open, form.Save2})
                QCOMPARE(dialog->directory().absolutePath(), folder);
        }
        QCOMPARE(SettingsStore(settings).ReadString(QStringLiteral("Files"), QStringLiteral("Folder"), QString()),
                 folder);
        {
            TestWindow next;
            for (QFileDialog* dialog : {next.Open, next.Save, next.Save2})
                QCOMPARE(dialog->directory().absolutePath(), folder);
        }
        QVERIFY(chosen.remove());
        {
            TestWindow gone;
            QVERIFY(gone.Open->directory().exists());
        }
        QFile::remove(settings);
    }

    void openOfTooLargeATableIsRefused()
    {
        // 20 million empty lines: a 20 MB file, but as table rows and their chart more
        // than the 2 GB the window keeps within. Refused before a row is made.
        const QString path = dir_.filePath(QStringLiteral("empty-lines.tx1"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(QByteArray(20'000'000, '\n')) == 20'000'000);
        }
        OpenIsRefused(path, QStringLiteral("It has 20000000 lines"), QString());
        QFile::remove(path);
    }

    void exportAddsTheWorkbookExtension()
    {
        TestWindow form;
        form.Table()->SetRows(MarkedRows());
        const QString chosen = dir_.filePath(QStringLiteral("отчёт"));
        form.nextFileName = chosen;
        form.Excel1->trigger();
        QVERIFY2(form.errors.isEmpty(), qPrintable(form.errors.join('\n')));
        QVERIFY(!QFile::exists(chosen));
        const QString written = chosen + QStringLiteral(".xlsx");
        QVERIFY(QFile::exists(written));

        // Read by a spreadsheet reader: the marked cells in the grid's colours.
        QProcess python;
        python.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import openpyxl, sys\n"
                            "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                            "print(ws['B2'].fill.fgColor.rgb, ws['B3'].fill.fgColor.rgb, ws['B4'].fill.fill_type,"
                            " ws['A2'].data_type, ws['B4'].data_type, ws.column_dimensions['A'].width >= 20)\n"),
             written});
        QVERIFY(python.waitForFinished(30000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
                 QStringLiteral("FFFFFF00 FFFF8000 None s s True"));
    }

private:
    // Open of path fails with one error box, "Cannot open file "<path>". " and the reason,
    // which starts with `start` and holds `part`; the table, its chart and the log stay
    // as they were and no worker starts.
    void OpenIsRefused(const QString& path, const QString& start, const QString& part)
    {
        TestWindow form;
        form.Table()->SetRows(MarkedRows());
        form.StartChart();
        QVERIFY(WaitForWorkers(form));
        QCOMPARE(form.Chart->PointCount(), 2);
        const QStringList log = ConsoleLines(form);

        form.nextFileName = path;
        form.N6->trigger();
        QCOMPARE(form.errors.size(), 1);
        QVERIFY2(form.errors[0].startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path) + start),
                 qPrintable(form.errors[0]));
        QVERIFY2(form.errors[0].contains(part), qPrintable(form.errors[0]));
        QCOMPARE(form.Table()->Rows(), MarkedRows());
        QCOMPARE(ConsoleLines(form), log);
        QVERIFY(!form.WorkersRunning());
        QCOMPARE(form.Chart->PointCount(), 2);
    }

    QTemporaryDir dir_;
};

QTEST_MAIN(TestWindowFiles)
#include "test_window_files.moc"
