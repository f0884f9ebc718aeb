// gasarchive-cli convert: every pair of formats, and the failures with their exit codes.
#include "tablefile/TableFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each row tries something a text format can get wrong: a comma inside a field, quotes inside a
// field next to an empty cell, and a row with nothing in it.
TableRows Sample()
{
    return {
        {QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")},
        {QStringLiteral("01.02.2015 10:20:30"), QStringLiteral("12,5 (Порог 1)"), QStringLiteral("пары ДТ")},
        {QStringLiteral("say \"hi\""), QString(), QStringLiteral("ацетон")},
        {QString(), QString(), QString()},
    };
}

// exitCode stays -1 when the program gave no exit code of its own, which matches none of the codes
// expected here (0, 2 and 5).
struct Result {
    int exitCode = -1;
    QByteArray err;
};

Result RunCli(const QStringList& args)
{
    QProcess cli;
    cli.start(qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli"), QStringList{"convert"} + args);
    // A program that did not start, ran past a minute or crashed gives the default Result, so the
    // caller's exit code check fails.
    if (!cli.waitForFinished(60000) || cli.exitStatus() != QProcess::NormalExit)
        return {};
    return {cli.exitCode(), cli.readAllStandardError()};
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The workbook's cells as openpyxl reads them, row by row, joined by "|".
QByteArray WorkbookCells(const QString& path)
{
    QProcess python;
    // An empty cell prints as nothing, but join() takes strings only: a cell stored as a number
    // would stop the script and the comparison would fail, so this also checks that cells are
    // text.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import os, shutil, sys, tempfile, openpyxl\n"
                                 "copy = os.path.join(tempfile.mkdtemp(), 'copy.xlsx')  # openpyxl goes by the ending\n"
                                 "shutil.copy(sys.argv[1], copy)\n"
                                 "ws = openpyxl.load_workbook(copy).worksheets[0]\n"
                                 "for row in ws.iter_rows(max_col=3):\n"
                                 "    print('|'.join('' if c.value is None else c.value for c in row))\n"),
                  path});
    python.waitForFinished(60000);
    return python.readAllStandardOutput();
}

}  // namespace

// The cases share one folder: initTestCase() fills it with the inputs, converts() removes each
// output it has checked, and fails() requires the folder to be the same before and after a run.
class TestConvertCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void converts_data();
    void converts();
    void fails_data();
    void fails();

private:
    QTemporaryDir dir_;
};

void TestConvertCli::initTestCase()
{
    // The messages compared here are the English ones.
    qputenv("LANGUAGE", "en");
    // Without this check a missing program would show up only as exit code -1 in every case.
    QVERIFY(QFile::exists(qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli")));
    QString error;
    QVERIFY2(WriteTableFile(dir_.filePath("in.tx1"), Sample(), &error), qPrintable(error));
    QVERIFY2(WriteTableFile(dir_.filePath("in.csv"), Sample(), &error), qPrintable(error));
    QVERIFY(QDir(dir_.path()).mkdir("folder"));
    // An output that already exists, so that fails() can tell whether a failed conversion leaves
    // its bytes alone.
    QFile old(dir_.filePath("old.csv"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents\r\n");
}

void TestConvertCli::converts_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // Two inputs by five outputs give ten cases, among them the same format on both sides and an
    // output name without an ending.
    for (const char* in : {"in.tx1", "in.csv"}) {
        for (const char* out : {"out.tx1", "out.csv", "out.xlsx", "out.xls", "out"})
            QTest::addRow("%s to %s", in, out) << in << out;
    }
}

void TestConvertCli::converts()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    const QString outPath = dir_.filePath(out);
    const Result result = RunCli({dir_.filePath(in), outPath});
    QVERIFY2(result.exitCode == 0, result.err.constData());
    QVERIFY(result.err.isEmpty());
    if (TableFileKindOf(outPath) == TableFileKind::Xlsx) {
        // The empty cell of the third row shows as "||"; the sample's last row, all empty, has no
        // line here.
        QCOMPARE(WorkbookCells(outPath),
                 QStringLiteral("Дата|Концентрация|Компонент\n01.02.2015 10:20:30|12,5 (Порог 1)|пары ДТ\n"
                                "say \"hi\"||ацетон\n")
                     .toUtf8());
    } else {
        TableRows rows;
        QString error;
        QVERIFY2(ReadTableFile(outPath, rows, &error), qPrintable(error));
        QCOMPARE(rows, Sample());
        const QByteArray bytes = Contents(outPath);
        // Compares two truths, so it checks both ways: a Csv file must begin with the UTF-8 mark
        // and a file of another kind must not.
        QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), TableFileKindOf(outPath) == TableFileKind::Csv);
    }
    // The next case with the same output name must not pass on what this one left behind.
    QFile::remove(outPath);
}

void TestConvertCli::fails_data()
{
    // Names in args are relative to the test's folder; exit code 2 goes with wrong arguments and 5
    // with files that cannot be opened or created.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");    // a part of the message on standard error
    QTest::addColumn<QString>("untouched");  // an output that must stay as it was, or not appear

    QTest::newRow("no arguments") << QStringList{} << 2 << "Usage:"
                                  << "";
    QTest::newRow("one argument") << QStringList{"in.tx1"} << 2 << "Usage:"
                                  << "";
    QTest::newRow("three arguments") << QStringList{"in.tx1", "a.csv", "b.csv"} << 2 << "Usage:"
                                     << "a.csv";
    // No in.xlsx is ever made, so code 2 instead of 5 shows that the input is turned down for its
    // kind, not for being absent.
    QTest::newRow("workbook input") << QStringList{"in.xlsx", "a.csv"} << 2 << "workbooks are written, not read"
                                    << "a.csv";
    QTest::newRow("missing input") << QStringList{"nothing.tx1", "old.csv"} << 5
                                   << "Cannot open file \"%1/nothing.tx1\". No such file or directory"
                                   << "old.csv";
    QTest::newRow("folder as input") << QStringList{"folder", "a.csv"} << 5 << "Cannot open file"
                                     << "a.csv";
    // The folder "none" must not be created on the way to the failure.
    QTest::newRow("output in a missing folder")
        << QStringList{"in.tx1", "none/out.csv"} << 5 << "Cannot create file \"%1/none/out.csv\"."
        << "none";
    // Nothing is named as untouched because "folder" exists from the start, and fails() requires a
    // named output to be absent.
    QTest::newRow("output is a folder") << QStringList{"in.csv", "folder"} << 5 << "Cannot create file"
                                        << "";
    // Nothing creates folder.xlsx, so the workbook's parent folder is missing, and it must still
    // be missing afterwards.
    QTest::newRow("workbook output is a folder")
        << QStringList{"in.csv", "folder.xlsx/x.xlsx"} << 5 << "Cannot create file"
        << "folder.xlsx";
}

void TestConvertCli::fails()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QString, untouched);
    QStringList paths;
    for (const QString& arg : args)
        paths << dir_.filePath(arg);
    // Hidden entries are listed too, so a temporary file left by a failed conversion would show as
    // a difference.
    const QStringList before = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const QByteArray oldContents = Contents(dir_.filePath("old.csv"));

    const Result result = RunCli(paths);
    QCOMPARE(result.exitCode, exitCode);
    const QString err = QString::fromUtf8(result.err);
    // The folder's path is known only at run time, so it replaces %1 here; arg() is skipped for
    // messages without %1, where Qt would print a warning.
    QVERIFY2(err.contains(message.contains("%1") ? message.arg(dir_.path()) : message), qPrintable(err));
    QCOMPARE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    // The listing compares names only; an old.csv that was emptied or overwritten is caught here.
    QCOMPARE(Contents(dir_.filePath("old.csv")), oldContents);
    // old.csv is left out because it exists before the run.
    if (!untouched.isEmpty() && untouched != QLatin1String("old.csv"))
        QVERIFY(!QFile::exists(dir_.filePath(untouched)));
}

// A main() without a GUI application: QProcess needs no more than the core one, and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestConvertCli)
#include "test_convert_cli.moc"
