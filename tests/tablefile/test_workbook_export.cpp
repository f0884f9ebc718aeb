// The exported workbook as a spreadsheet program shows it, read by openpyxl: marked
// cells in the table's colours, columns wide enough for their texts, every cell a
// string; and the name Export gives the file.
#include "tablefile/TableFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

TableRow Row(const QString& a, const QString& b = {}, const QString& c = {}) { return {a, b, c}; }

// Every cell of the first sheet with its type and fill, and every column's width.
QJsonObject ReadBack(const QString& path)
{
    // The result is one JSON object: cell name to type letter, Python type and fill, and column
    // letter to width. A cell without a solid fill gets an empty string as its fill, and a cell
    // without a value is left out.
    const QString script =
        QStringLiteral("import json, os, shutil, sys, tempfile, openpyxl\n"
                       "copy = os.path.join(tempfile.mkdtemp(), 'copy.xlsx')  # openpyxl goes by the ending\n"
                       "shutil.copy(sys.argv[1], copy)\n"
                       "ws = openpyxl.load_workbook(copy).worksheets[0]\n"
                       "cells = {}\n"
                       "for row in ws.iter_rows():\n"
                       "    for c in row:\n"
                       "        if c.value is None:\n"
                       "            continue\n"
                       "        fill = c.fill.fgColor.rgb if c.fill.fill_type == 'solid' else ''\n"
                       "        cells[c.coordinate] = [c.data_type, type(c.value).__name__, fill]\n"
                       "widths = {k: v.width for k, v in ws.column_dimensions.items()}\n"
                       "print(json.dumps({'cells': cells, 'widths': widths}))\n");
    QProcess python;
    // The path is an argument of its own, sys.argv[1] after -c, so it needs no quoting inside the
    // script.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    // A start that fails, a run over a minute and a Python error all give an empty object, and the
    // caller's check for 18 cells then fails; what Python printed goes to the warning.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

}  // namespace

class TestWorkbookExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void marksWidthsAndStrings();
    void saveName_data();
    void saveName();
};

void TestWorkbookExport::marksWidthsAndStrings()
{
    // After the header come a text with each mark, a failure, a plain number, and a text with both
    // marks. The header is row 1 of the sheet, so the first data row is row 2 in the cell names
    // below.
    const TableRows rows{
        Row(QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")),
        Row(QStringLiteral("01.02.2015 10:20:30"), QStringLiteral("12,5 (Порог 1)"), QStringLiteral("ацетон")),
        Row(QStringLiteral("01.02.2015 10:20:31"), QStringLiteral("123,4 (Порог 2)"), QStringLiteral("ацетон")),
        Row(QStringLiteral("01.02.2015 10:20:32"), QStringLiteral("Отказ"), QStringLiteral("не определён")),
        Row(QStringLiteral("01.02.2015 10:20:33"), QStringLiteral("6553,5"), QStringLiteral("пары ДТ")),
        Row(QStringLiteral("31.12.2099 23:59:59"), QStringLiteral("1 (Порог 2) (Порог 1)"), QStringLiteral("1")),
    };
    // Removes the folder and the workbook when the slot returns, also after a failed check.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marks.xlsx"));
    QString error;
    QVERIFY2(WriteTableFileAs(path, TableFileKind::Xlsx, rows, &error), qPrintable(error));
    const QJsonObject book = ReadBack(path);
    const QJsonObject cells = book.value(QStringLiteral("cells")).toObject();
    // Six rows of three texts, none of them empty.
    QCOMPARE(cells.size(), 18);

    // Every cell a string, numbers and dates included.
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QJsonArray cell = it.value().toArray();
        QVERIFY2(cell[0].toString() == QLatin1String("s") && cell[1].toString() == QLatin1String("str"),
                 qPrintable(it.key()));
    }
    // The grid's colours, by the same rule: yellow, red, orange, and yellow for a text with both.
    const QMap<QString, QString> fills{{"B2", "FFFFFF00"}, {"B3", "FFFF0000"}, {"B4", "FFFF8000"}, {"B6", "FFFFFF00"}};
    // value() gives an empty string for a cell that is not in the map, which is also what the
    // script reports for no fill; so the header, B5 and columns A and C must be uncoloured.
    for (auto it = cells.begin(); it != cells.end(); ++it)
        QCOMPARE(it.value().toArray()[2].toString(), fills.value(it.key()));

    // Each column at least as wide as its longest text (in characters of the sheet's digit).
    const QJsonObject widths = book.value(QStringLiteral("widths")).toObject();
    // The date and time take 10 + 1 + 8 = 19 characters, and one more is asked for on top. A
    // column missing from the JSON reads as 0 and fails.
    QVERIFY2(widths.value(QStringLiteral("A")).toDouble() >= 19 + 1, qPrintable(QJsonDocument(widths).toJson()));
    // The text with both marks is the longest in its column, 21 characters; the longest in column
    // C has 12.
    QVERIFY(widths.value(QStringLiteral("B")).toDouble() >= QStringLiteral("1 (Порог 2) (Порог 1)").size());
    QVERIFY(widths.value(QStringLiteral("C")).toDouble() >= QStringLiteral("не определён").size());
}

// A name ending in .xlsx, in capitals too, or in .xls stays as chosen; other names get .xlsx added
// at the end, with nothing replaced.
void TestWorkbookExport::saveName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "/d/report"
                                  << "/d/report.xlsx";
    QTest::newRow("xlsx") << "/d/report.xlsx"
                          << "/d/report.xlsx";
    QTest::newRow("xlsx in capitals") << "/d/report.XLSX"
                                      << "/d/report.XLSX";
    QTest::newRow("xls, the dialog's pattern") << "/d/report.xls"
                                               << "/d/report.xls";
    // What follows the last dot is 2015, which must not pass for an extension: the ending is added
    // and the date stays whole.
    QTest::newRow("a date in the name") << "/d/отчёт 01.02.2015"
                                        << "/d/отчёт 01.02.2015.xlsx";
    QTest::newRow("another format's extension") << "/d/report.csv"
                                                << "/d/report.csv.xlsx";
    // The ending is looked for in the file name alone; the folder's .xlsx doesn't count.
    QTest::newRow("extension on the folder only") << "/d.xlsx/report"
                                                  << "/d.xlsx/report.xlsx";
}

void TestWorkbookExport::saveName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(WorkbookSaveName(chosen), written);
}

QTEST_GUILESS_MAIN(TestWorkbookExport)
#include "test_workbook_export.moc"
