// The window's file commands at their limits: Open of a file whose table would not fit
// in memory, and Export under a name without an extension.
#include "TestWindow.h"
#include "app/ResultsModel.h"
#include "chart/view/ChartView.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QProcess>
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

}  // namespace

class TestWindowFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        qputenv("GASARCHIVE_SETTINGS", QFile::encodeName(dir_.filePath(QStringLiteral("settings.ini"))));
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
        TestWindow form;
        form.Table()->SetRows(MarkedRows());
        form.StartChart();
        QVERIFY(WaitForWorkers(form));
        QCOMPARE(form.Chart->PointCount(), 2);
        const QStringList log = ConsoleLines(form);

        form.nextFileName = path;
        form.N6->trigger();
        QCOMPARE(form.errors.size(), 1);
        QVERIFY2(form.errors[0].startsWith(QStringLiteral("Cannot open file \"%1\". It has 20000000 lines").arg(path)),
                 qPrintable(form.errors[0]));
        QCOMPARE(form.Table()->Rows(), MarkedRows());
        QCOMPARE(ConsoleLines(form), log);
        QVERIFY(!form.WorkersRunning());
        QCOMPARE(form.Chart->PointCount(), 2);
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
    QTemporaryDir dir_;
};

QTEST_MAIN(TestWindowFiles)
#include "test_window_files.moc"
