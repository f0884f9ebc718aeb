// Table files on disk: the save name, safe replacement, error messages, and the CSV and
// workbook files read back by Python's own readers.
#include "tablefile/CsvFormat.h"
#include "tablefile/TableFile.h"
#include "tablefile/WorkbookCheck.h"
#include "tablefile/WorkbookWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

// Drives the table reading and writing functions through real files, then compares what comes back
// with rows, bytes or messages built here. A slot ending in _data fills columns that its namesake
// fetches once per line of data, and the two registrations here let rows and kinds travel in those
// columns. Awkward supplies the hard cells, and a Python child process reads written files
// independently and prints JSON, which is turned back into cells for comparison. The tests that
// share dir_ remove their file at the end, because writeAndRead expects the folder to hold its own
// file alone.
Q_DECLARE_METATYPE(TableRows)
Q_DECLARE_METATYPE(TableFileKind)

namespace {

// Cells left out are null strings, which QString compares equal to empty ones, so Row("a") can
// stand for a record whose other two cells are empty.
TableRow Row(const QString& a, const QString& b = {}, const QString& c = {}) { return {a, b, c}; }

// A table with what trips writers up: Cyrillic, separators, quotes, line breaks,
// texts that look like numbers, dates or formulas, empty cells.
TableRows Awkward()
{
    // The order and the counts matter to the tests: writeAndRead replaces the cell with the line
    // break by its index, rows[5], and damagedWorkbookRefused relies on 8 rows with 22 filled
    // cells. A change here has to be carried over to both.
    return {
        Row(QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")),
        Row(QStringLiteral("01.02.2015 10:20:30"), QStringLiteral("12,5 (Порог 1)"), QStringLiteral("пары ДТ")),
        Row(QStringLiteral("02.02.2015 00:00:00"), QStringLiteral("12.5"), QStringLiteral("ацетон")),
        Row(QStringLiteral("0001"), QStringLiteral("=1+1"), QStringLiteral("Отказ")),
        Row(QStringLiteral("say \"hi\""), QStringLiteral("a,b"), QStringLiteral(" lead and trail ")),
        Row(QString(), QStringLiteral("line\r\nbreak"), QString()),
        Row(QStringLiteral("1e5"), QStringLiteral("TRUE"), QStringLiteral("не определён")),
        Row(QStringLiteral("_x0041_"), QStringLiteral("tab\there"), QStringLiteral("\x01")),
    };
}

// Runs a Python script with Debian's interpreter and returns its standard output.
QByteArray RunPython(const QString& script, const QStringList& args)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    // A start that fails, a run over 60 seconds, a crash and a non-zero exit code all end the same
    // way, in an empty result. The scripts print something even for an empty table, so a caller
    // can tell failure from an answer.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        qWarning() << "python failed:" << python.readAllStandardError();
        return {};
    }
    return python.readAllStandardOutput();
}

// Rows as Python prints them: a JSON list of lists of strings.
TableRows RowsFromJson(const QByteArray& json)
{
    // Text that is not valid JSON parses to a null document, whose array is empty, so it gives no
    // rows. Cells past the third are dropped; labelledTable therefore goes through the JSON itself
    // to see its fourth column.
    TableRows rows;
    for (const QJsonValue& line : QJsonDocument::fromJson(json).array()) {
        TableRow row;
        const QJsonArray cells = line.toArray();
        for (int c = 0; c < 3 && c < cells.size(); ++c)
            row.Set(std::size_t(c), cells[c].toString());
        rows.push_back(row);
    }
    return rows;
}

// The file path holding exactly bytes.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The size is compared because a short write returns fewer bytes, not an error. The file is
    // closed when the local QFile is destroyed, so the bytes can be read by name as soon as this
    // returns.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Entries(const QString& dir)
{
    // Hidden entries are listed too, so a temporary file left behind under a dotted name would
    // show. Sorting by name lets two listings be compared directly.
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}  // namespace

// QtTest finds the private slots through the meta-object and runs them in the order declared. A
// slot with _data added to another's name is called to fill that test's table and is not run as a
// test itself, so the two names must match exactly.
class TestTableFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveName_data();
    void saveName();
    void kindOf_data();
    void kindOf();
    void writeAndRead_data();
    void writeAndRead();
    void replacesOldFile();
    void refusedSave_data();
    void refusedSave();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void refusedOpen_data();
    void refusedOpen();
    void emptyFileOpens();
    void notTextRefused_data();
    void notTextRefused();
    void textOpens_data();
    void textOpens();
    void workbookReadByOpenpyxl_data();
    void workbookReadByOpenpyxl();
    void workbookRefused_data();
    void workbookRefused();
    void emptyTableExports();
    void damagedWorkbookRefused();
    void csvReadByPython();
    void csvDecode_data();
    void csvDecode();
    void labelledTable_data();
    void labelledTable();

private:
    // Lives as long as the test object and is deleted with it. Tests that need a folder with known
    // contents, or that leave files in place, make a QTemporaryDir of their own.
    QTemporaryDir dir_;
};

void TestTableFile::saveName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << "/d/report"
                               << "/d/report.tx1";
    QTest::newRow("suffix already there") << "/d/report.tx1"
                                          << "/d/report.tx1";
    QTest::newRow("suffix in capitals") << "/d/report.TX1"
                                        << "/d/report.TX1";
    // A foreign ending is kept and the suffix added after it, so the chosen name is never
    // shortened: report.txt becomes report.txt.tx1.
    QTest::newRow("other suffix") << "/d/report.txt"
                                  << "/d/report.txt.tx1";
    QTest::newRow("suffix in the middle") << "/d/report.tx1.bak"
                                          << "/d/report.tx1.bak.tx1";
    // Guards against searching the whole path for the suffix: only the end of the file name
    // counts.
    QTest::newRow("suffix on the folder only") << "/d.tx1/report"
                                               << "/d.tx1/report.tx1";
}

void TestTableFile::saveName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(Tx1SaveName(chosen), written);
}

void TestTableFile::kindOf_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<TableFileKind>("kind");
    QTest::newRow("tx1") << "a.tx1" << TableFileKind::Tx1;
    QTest::newRow("csv") << "a.CSV" << TableFileKind::Csv;
    QTest::newRow("xlsx") << "a.xlsx" << TableFileKind::Xlsx;
    // The older ending maps to the same kind as .xlsx, so such a name gets the same workbook
    // content; workbookReadByOpenpyxl writes one under that name.
    QTest::newRow("xls") << "a.Xls" << TableFileKind::Xlsx;
    QTest::newRow("no suffix") << "a" << TableFileKind::Tx1;
    // The ending must come from the last path component. Here that is "b", which has none, so the
    // kind falls back to Tx1.
    QTest::newRow("csv in the folder") << "a.csv/b" << TableFileKind::Tx1;
}

void TestTableFile::kindOf()
{
    QFETCH(QString, path);
    QFETCH(TableFileKind, kind);
    QCOMPARE(TableFileKindOf(path), kind);
}

void TestTableFile::writeAndRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("tx1") << "t.tx1";
    QTest::newRow("csv") << "t.csv";
}

void TestTableFile::writeAndRead()
{
    QFETCH(QString, name);
    const QString path = dir_.filePath(name);
    // A copy, so that the one cell .tx1 cannot carry may be changed without touching the CSV case,
    // which keeps its line break.
    TableRows rows = Awkward();
    // A line break inside a cell does not survive ".tx1", by its definition.
    if (TableFileKindOf(path) == TableFileKind::Tx1)
        rows[5].Set(1, QStringLiteral("no break"));
    QString error;
    QVERIFY2(WriteTableFile(path, rows, &error), qPrintable(error));
    TableRows back;
    QVERIFY2(ReadTableFile(path, back, &error), qPrintable(error));
    QCOMPARE(back, rows);
    // Nothing but the target may remain: a working file left over from the save would appear here
    // as a second entry.
    QCOMPARE(Entries(dir_.path()), QStringList{name});
    QFile::remove(path);
}

void TestTableFile::replacesOldFile()
{
    const QString path = dir_.filePath(QStringLiteral("old.tx1"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Far longer than the new content on purpose. The new table takes 7 bytes, so writing over the
    // old file without cutting it would leave 9993 x's behind.
    old.write(QByteArray(10000, 'x'));
    old.close();
    QString error;
    QVERIFY2(WriteTableFileAs(path, TableFileKind::Tx1, {Row("a", "b", "c")}, &error), qPrintable(error));
    QFile now(path);
    QVERIFY(now.open(QIODevice::ReadOnly));
    // Fixes the exact bytes as well as the replacement: plain cells go without quotes, the line
    // ends in CR LF, and no encoding mark comes first.
    QCOMPARE(now.readAll(), QByteArray("a,b,c\r\n"));
    QFile::remove(path);
}

void TestTableFile::refusedSave_data()
{
    QTest::addColumn<TableFileKind>("kind");
    QTest::addColumn<QString>("where");  // "dir": the target is a folder; "file": its parent is a file
    // Crosses the three kinds with the three bad places, nine cases in all, since each kind has to
    // fail with the same form of message.
    for (const auto& [kindName, kind] : {std::pair{"tx1", TableFileKind::Tx1}, std::pair{"csv", TableFileKind::Csv},
                                         std::pair{"xlsx", TableFileKind::Xlsx}}) {
        QTest::addRow("%s, target is a folder", kindName) << kind << "dir";
        QTest::addRow("%s, parent is a file", kindName) << kind << "file";
        QTest::addRow("%s, parent missing", kindName) << kind << "missing";
    }
}

void TestTableFile::refusedSave()
{
    QFETCH(TableFileKind, kind);
    QFETCH(QString, where);
    QTemporaryDir here;
    QString path;
    if (where == QLatin1String("dir")) {
        path = here.filePath(QStringLiteral("target"));
        QVERIFY(QDir().mkdir(path));
    } else if (where == QLatin1String("file")) {
        QFile parent(here.filePath(QStringLiteral("parent")));
        QVERIFY(parent.open(QIODevice::WriteOnly));
        parent.write("keep");
        parent.close();
        path = here.filePath(QStringLiteral("parent/target"));
    } else {
        path = here.filePath(QStringLiteral("nowhere/target"));
    }
    // Taken after the obstacle is in place, so the later comparison allows the target folder or
    // the parent file and nothing the failed save might have added.
    const QStringList before = Entries(here.path());
    QString error;
    QVERIFY(!WriteTableFileAs(path, kind, Awkward(), &error));
    const QString prefix = QStringLiteral("Cannot create file \"%1\". ").arg(path);
    QVERIFY2(error.startsWith(prefix), qPrintable(error));
    // The wording of the reason depends on the kind and the place, so only its presence is
    // checked: more than three characters must follow the prefix.
    QVERIFY2(error.size() > prefix.size() + 3, qPrintable(error));
    QCOMPARE(Entries(here.path()), before);
    // The parent's name alone would not show damage, so its four bytes are read back as well.
    if (where == QLatin1String("file")) {
        QFile parent(here.filePath(QStringLiteral("parent")));
        QVERIFY(parent.open(QIODevice::ReadOnly));
        QCOMPARE(parent.readAll(), QByteArray("keep"));
    }
}

void TestTableFile::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<TableFileKind>("kind");
    QTest::newRow("tx1") << TableFileKind::Tx1;
    QTest::newRow("csv") << TableFileKind::Csv;
    QTest::newRow("xlsx") << TableFileKind::Xlsx;
}

// A write that fails part way (a full disk): as root no permission stops a write, but a
// file size limit does.
void TestTableFile::failedWriteKeepsOldFile()
{
    QFETCH(TableFileKind, kind);
    QTemporaryDir here;
    const QString path = here.filePath(QStringLiteral("table"));
    // Written in full before the limit is set, and shorter than that limit, so any change seen at
    // the end comes from the failed save.
    const QByteArray oldBytes(3000, 'o');
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(oldBytes);
    }
    // Alike rows: the workbook packs into less than the limit, so for it only the working
    // files libxlsxwriter writes while building it fail, and the check must tell.
    const TableRows big(20000,
                        Row(QStringLiteral("01.02.2015 10:20:30"), QStringLiteral("12,5"), QStringLiteral("ацетон")));

    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error, which is what the code under test has to report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Starts from the current values so that the hard limit stays as it was. Only the soft limit
    // is lowered, and a process may raise that again up to the hard one without privileges.
    rlimit small = saved;
    // Each row of big holds 29 characters (19 + 4 + 6), so 20000 rows need more than 580,000 bytes
    // as text, and a .tx1 or CSV is cut off long before its end.
    small.rlim_cur = 8192;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    // The result is kept and judged only after the limit is restored. A failing QVERIFY returns at
    // once, and here it would leave the small limit in force for the tests that follow.
    const bool ok = WriteTableFileAs(path, kind, big, &error);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);

    QVERIFY(!ok);
    QVERIFY2(error.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)), qPrintable(error));
    // The old file must be the only entry, so a partly written temporary file has to be removed on
    // failure too.
    QCOMPARE(Entries(here.path()), QStringList{QStringLiteral("table")});
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), oldBytes);
}

void TestTableFile::refusedOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TableFileKind>("kind");
    QTest::addColumn<QString>("reason");  // empty: any reason
    QTest::newRow("missing tx1") << "missing.tx1" << TableFileKind::Tx1 << "No such file or directory";
    QTest::newRow("missing csv") << "missing.csv" << TableFileKind::Csv << "No such file or directory";
    QTest::newRow("folder") << "folder" << TableFileKind::Tx1 << "It is a folder.";
    // Opening a pipe for reading normally blocks until a writer appears, and none does here. A
    // reader that opened it without looking at its type first would hang the test rather than fail
    // it.
    QTest::newRow("pipe, not waited on") << "pipe" << TableFileKind::Tx1 << "It is not a regular file.";
    QTest::newRow("workbook") << "book.xlsx" << TableFileKind::Xlsx << "";
}

void TestTableFile::refusedOpen()
{
    QFETCH(QString, name);
    QFETCH(TableFileKind, kind);
    QFETCH(QString, reason);
    QTemporaryDir here;
    QVERIFY(QDir(here.path()).mkdir(QStringLiteral("folder")));
    QCOMPARE(mkfifo(QFile::encodeName(here.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    {
        QFile book(here.filePath(QStringLiteral("book.xlsx")));
        QVERIFY(book.open(QIODevice::WriteOnly));
    }
    const QString path = here.filePath(name);
    // Filled beforehand to show that a refused read leaves the caller's rows as they were.
    TableRows rows{Row("untouched")};
    QString error;
    QVERIFY(!ReadTableFileAs(path, kind, rows, &error));
    const QString prefix = QStringLiteral("Cannot open file \"%1\". ").arg(path);
    QVERIFY2(error.startsWith(prefix), qPrintable(error));
    // Where a reason is given the whole message must match to the letter; the workbook case only
    // requires that some reason follows the prefix.
    if (reason.isEmpty())
        QVERIFY2(error.size() > prefix.size() + 3, qPrintable(error));
    else
        QCOMPARE(error, prefix + reason);
    QCOMPARE(rows, TableRows{Row("untouched")});
}

void TestTableFile::emptyFileOpens()
{
    const QString path = dir_.filePath(QStringLiteral("empty.tx1"));
    {
        QFile empty(path);
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }
    // The counterpart of refusedOpen: an empty file is a success with no rows, so the old content
    // has to be cleared, not kept.
    TableRows rows{Row("old")};
    QString error;
    QVERIFY2(ReadTableFileAs(path, TableFileKind::Tx1, rows, &error), qPrintable(error));
    QVERIFY(rows.empty());
    QFile::remove(path);
}

// What is no text is no table: refused by every reader of table files, naming the file
// and why, before a row is made; convert writes nothing.
void TestTableFile::notTextRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString nul = QStringLiteral("It is not a table: it holds NUL characters, which no text file has.");
    // The start of a PNG picture: its signature and header chunk.
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000100000001008060000001ff3ff61");
    QTest::newRow("a picture") << png << nul;
    // 7 bytes repeated 20000 times make 140,000, so the NUL lies well past the first 65,536 bytes.
    // A check of the opening sample alone would miss it.
    QByteArray late = QByteArray("a,b,c\r\n").repeated(20000);
    late.append('\0');
    QTest::newRow("a NUL after 64 KiB of text") << late << nul;
    // The size is passed because the text holds zero bytes, at which a plain literal would end.
    // The mark is a separate literal, since the "a" after it would otherwise be read as one more
    // hex digit of \xFE.
    QTest::newRow("UTF-16 with a NUL character") << QByteArray("\xFF\xFE"
                                                               "a\0,\0\0\0",
                                                               8)
                                                 << nul;
    // After the mark, C4 opens a two-byte character, but E0 cannot continue one, so the text
    // breaks at once. Without the mark the same bytes would be readable as windows-1251.
    QTest::newRow("UTF-8 mark, then no UTF-8")
        << QByteArray("\xEF\xBB\xBF\xC4\xE0\xF2\xE0,x\r\n")
        << "It is not a table: it begins with the UTF-8 mark, but its first 64 KiB are not UTF-8 text.";
    // The second unit, bytes 00 DC, is U+DC00, the latter half of a pair with no first half before
    // it.
    QTest::newRow("UTF-16 mark, then a lone surrogate")
        << QByteArray("\xFF\xFE"
                      "a\0\x00\xDC,\0",
                      8)
        << "It is not a table: it begins with the UTF-16 mark, but its first 64 KiB are not UTF-16 text.";
}

void TestTableFile::notTextRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir here;
    const QString path = here.filePath(QStringLiteral("picture.tx1"));
    QVERIFY(WriteBytes(path, bytes));
    TableRows rows{Row("untouched")};
    QString error;
    QVERIFY(!ReadTableFileAs(path, TableFileKind::Tx1, rows, &error));
    QCOMPARE(error, QStringLiteral("Cannot open file \"%1\". ").arg(path) + reason);
    QCOMPARE(rows, TableRows{Row("untouched")});
    // Cleared so that the second comparison cannot pass on the message left by the first call.
    error.clear();
    QVERIFY(!ConvertTableFile(path, here.filePath(QStringLiteral("out.csv")), &error));
    QCOMPARE(error, QStringLiteral("Cannot open file \"%1\". ").arg(path) + reason);
    // Shows that the refused conversion made neither out.csv nor a temporary file beside it.
    QCOMPARE(Entries(here.path()), QStringList{QStringLiteral("picture.tx1")});
}

// Texts that are odd but text: read as before.
void TestTableFile::textOpens_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TableRows>("rows");
    QTest::newRow("control characters in a cell")
        << QByteArray("\"a\x01\",b\x1a,c\r\n") << TableRows{Row("a\x01", "b", "c")};
    // Windows-1251 assigns no character to this byte. It is kept as the control character of the
    // same number, U+0098, and does not cause a refusal.
    QTest::newRow("windows-1251 byte 0x98")
        << QByteArray("a\x98,b\r\n") << TableRows{Row(QStringLiteral("a\u0098"), "b")};
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE\x14\x04,\0b\0", 8) << TableRows{Row(QStringLiteral("Д"), "b")};
    // The units D83D and DE00 form one character, U+1F600, so a pair in the right order must pass
    // the check that stops a lone half.
    QTest::newRow("UTF-16, a pair of surrogates")
        << QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6) << TableRows{Row(QStringLiteral("\U0001F600"))};
    // The sample ends inside a character the rest of the file finishes.
    QByteArray cut("\xEF\xBB\xBF");
    // 3 bytes of mark and 65,532 letters make 65,535, so the first byte of the last character is
    // number 65,536 and its second falls outside the sample. A check that treated the cut as bad
    // UTF-8 would refuse a good file.
    cut.append(QByteArray(64 * 1024 - 4, 'a'));
    cut.append("\xD0\xB4");
    QTest::newRow("UTF-8 character across the 64 KiB") << cut << TableRows{Row(QString(64 * 1024 - 4, u'a') + u'д')};
}

void TestTableFile::textOpens()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TableRows, rows);
    QTemporaryDir here;
    const QString path = here.filePath(QStringLiteral("odd.tx1"));
    QVERIFY(WriteBytes(path, bytes));
    TableRows read;
    QString error;
    QVERIFY2(ReadTableFileAs(path, TableFileKind::Tx1, read, &error), qPrintable(error));
    QCOMPARE(read, rows);
}

void TestTableFile::workbookReadByOpenpyxl_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TableRows>("rows");
    QTest::newRow("xlsx") << "book.xlsx" << Awkward();
    QTest::newRow("xls name, written unchanged") << "book.xls" << Awkward();
    QTest::newRow("no suffix, written unchanged") << "book" << Awkward();
    TableRows many;
    // The header and 3000 numbered rows give 3001. The numbers differ from row to row, so lost,
    // repeated or swapped rows would show.
    many.push_back(Awkward()[0]);
    for (int r = 1; r <= 3000; ++r)
        many.push_back(Row(QString::number(r), QStringLiteral("%1,5").arg(r), QStringLiteral("метан")));
    QTest::newRow("3001 rows") << "many.xlsx" << many;
    // A last row without content may leave no trace in the sheet, so the script is told how many
    // rows to read and returns it as three empty strings.
    QTest::newRow("header and an empty row") << "empty-row.xlsx" << TableRows{Awkward()[0], Row("", "", "")};
}

void TestTableFile::workbookReadByOpenpyxl()
{
    QFETCH(QString, name);
    QFETCH(TableRows, rows);
    QTemporaryDir here;
    const QString path = here.filePath(name);
    QString error;
    QVERIFY2(WriteTableFileAs(path, TableFileKind::Xlsx, rows, &error), qPrintable(error));
    QVERIFY(QFile::exists(path));

    // Every cell as openpyxl finds it: empty cells are None, every other must be a string.
    const QString script =
        QStringLiteral("import json, os, re, shutil, sys, tempfile, openpyxl\n"
                       "def text(v):\n"
                       "    return re.sub(r'_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), v)\n"
                       "# openpyxl goes by the name's ending; the file keeps the name it was given.\n"
                       "copy = os.path.join(tempfile.mkdtemp(), 'copy.xlsx')\n"
                       "shutil.copy(sys.argv[1], copy)\n"
                       "wb = openpyxl.load_workbook(copy)\n"
                       "ws = wb.worksheets[0]\n"
                       "out = []\n"
                       "for row in ws.iter_rows(min_row=1, max_row=int(sys.argv[2]), max_col=3):\n"
                       "    cells = []\n"
                       "    for c in row:\n"
                       "        if c.value is not None and not isinstance(c.value, str):\n"
                       "            sys.exit('not a string at %s: %r' % (c.coordinate, c.value))\n"
                       "        cells.append('' if c.value is None else text(c.value))\n"
                       "    out.append(cells)\n"
                       "if ws.max_row > int(sys.argv[2]) or ws.max_column > 3:\n"
                       "    sys.exit('extra cells: %d rows, %d columns' % (ws.max_row, ws.max_column))\n"
                       "print(json.dumps(out))\n");
    // The script exits with an error on a cell that is not a string or on cells outside the
    // expected area, and RunPython then returns nothing. It also turns escapes such as _x0001_
    // back into the character they stand for, so control characters compare equal.
    const QByteArray json = RunPython(script, {path, QString::number(rows.size())});
    QVERIFY(!json.isEmpty());
    QCOMPARE(RowsFromJson(json), rows);
    // The script makes its renamed copy in another temporary folder, so this one must still hold
    // only the workbook, under the name asked for.
    QCOMPARE(Entries(here.path()), QStringList{name});
}

void TestTableFile::workbookRefused_data()
{
    QTest::addColumn<TableRows>("rows");
    QTest::addColumn<QString>("reason");
    // One row over the 1,048,576 a sheet can hold.
    QTest::newRow("more rows than a sheet holds") << TableRows(1048577, Row("x")) << "a workbook sheet holds at most";
    // One character over the 32,767 a cell can hold. The message counts from one, so the second
    // cell of the second row is row 2, column 2.
    QTest::newRow("a cell longer than a sheet's cell holds")
        << TableRows{Row("a"), Row("b", QString(32768, u'я'))} << "Row 2, column 2";
}

void TestTableFile::workbookRefused()
{
    QFETCH(TableRows, rows);
    QFETCH(QString, reason);
    QTemporaryDir here;
    const QString path = here.filePath(QStringLiteral("refused.xlsx"));
    QString error;
    QVERIFY(!WriteTableFileAs(path, TableFileKind::Xlsx, rows, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // Neither the target nor a working file may exist after a refusal.
    QVERIFY(Entries(here.path()).isEmpty());
}

void TestTableFile::emptyTableExports()
{
    QTemporaryDir here;
    const QString path = here.filePath(QStringLiteral("empty.xlsx"));
    QString error;
    // No rows at all, not even a header, is still a valid export and not an error.
    QVERIFY2(WriteTableFileAs(path, TableFileKind::Xlsx, {}, &error), qPrintable(error));
    const QString script =
        QStringLiteral("import sys, openpyxl\n"
                       "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                       "print(sum(1 for row in ws.iter_rows() for c in row if c.value is not None))\n");
    // The expected "0" differs from the empty result of a failed run, so a workbook openpyxl
    // cannot open does not pass as an empty one.
    QCOMPARE(RunPython(script, {path}).trimmed(), QByteArray("0"));
}

// The check that stands between libxlsxwriter and the target: any cut of a good workbook
// is refused, and flipped bytes never make it fault.
void TestTableFile::damagedWorkbookRefused()
{
    QByteArray book;
    QString reason;
    QVERIFY2(tablefile::BuildWorkbook(Awkward(), QDir::tempPath(), &book, &reason), qPrintable(reason));
    // 8 rows of 3 cells make 24, less the two empty cells beside the line break: 22. The next
    // check asks for 23 and must fail, which shows that the count is really compared.
    QVERIFY(tablefile::CheckWorkbook(book, 8, 22, &reason));
    QVERIFY(!tablefile::CheckWorkbook(book, 8, 23, &reason));
    // Tries lengths 0, 97, 194 and so on, always short of the full size. A workbook is a ZIP
    // archive with its directory at the end, so a cut takes away at least part of that.
    for (qsizetype length = 0; length < book.size(); length += 97)
        QVERIFY(!tablefile::CheckWorkbook(QByteArrayView(book).first(length), 8, 22, &reason));
    for (qsizetype at = 0; at < book.size(); at += 13) {
        // A fresh copy each time keeps the damage to one byte. XOR with a non-zero value is
        // certain to change it, and the verdict is ignored: the call only has to return.
        QByteArray flipped = book;
        flipped[at] = char(flipped[at] ^ 0x5A);
        (void)tablefile::CheckWorkbook(flipped, 8, 22, &reason);
    }
}

void TestTableFile::csvReadByPython()
{
    const QString path = dir_.filePath(QStringLiteral("table.csv"));
    QString error;
    QVERIFY2(WriteTableFile(path, Awkward(), &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    // One line end for each of the 8 records and one inside the quoted cell, 9 in all.
    QCOMPARE(bytes.count("\r\n"), qsizetype(Awkward().size()) + 1);  // one inside a quoted cell
    // Equal counts mean that no line feed stands without its carriage return.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));

    const QString script = QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                          "    print(json.dumps(list(csv.reader(f, strict=True))))\n");
    // Opening with newline='' keeps the CR LF inside the quoted cell from being changed, and
    // strict=True turns malformed quoting into an error, hence into an empty result that cannot
    // match.
    QCOMPARE(RowsFromJson(RunPython(script, {path})), Awkward());
    QFile::remove(path);
}

void TestTableFile::csvDecode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TableRows>("rows");
    QTest::newRow("empty") << QByteArray() << TableRows{};
    QTest::newRow("mark and Cyrillic") << QByteArray("\xEF\xBB\xBF") + QStringLiteral("Дата,x\r\n").toUtf8()
                                       << TableRows{Row(QStringLiteral("Дата"), "x")};
    // Also covers a last record with no line end, "d", which must not be lost.
    QTest::newRow("quoted line break") << QByteArray("\"a\r\nb\",c\r\nd") << TableRows{Row("a\r\nb", "c"), Row("d")};
    // Inside quotes a doubled quote is one quote character, while a bare pair is an empty cell.
    // The record here ends in a lone line feed.
    QTest::newRow("doubled quotes") << QByteArray("\"x\"\"y\",\"\"\n") << TableRows{Row("x\"y", "")};
    QTest::newRow("spaces kept") << QByteArray(" a , b ") << TableRows{Row(" a ", " b ")};
    // An empty line between records is a row of empty cells, but the line end after "b" closes its
    // record and does not start another.
    QTest::newRow("empty record") << QByteArray("a\r\n\r\nb\r\n") << TableRows{Row("a"), Row(""), Row("b")};
    QTest::newRow("trailing comma") << QByteArray("a,b,\r\n") << TableRows{Row("a", "b", "")};
    // Fields past the third are dropped without an error, the same rule that lets a labelled file
    // be read as a plain table.
    QTest::newRow("four fields") << QByteArray("a,b,c,d") << TableRows{Row("a", "b", "c")};
    // The end of the input closes the quote, so the comma and the line break before it stay part
    // of the one cell.
    QTest::newRow("unclosed quote") << QByteArray("\"a,b\r\nc") << TableRows{Row("a,b\r\nc")};
    QTest::newRow("lone CR ends a record") << QByteArray("a\rb") << TableRows{Row("a"), Row("b")};
}

void TestTableFile::csvDecode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TableRows, rows);
    QCOMPARE(tablefile::DecodeCsv(bytes), rows);
}

// A fourth column of labels: Python's readers see it, the program's own readers take
// the three columns they know; a label that windows-1251 cannot hold makes a .tx1 UTF-8.
void TestTableFile::labelledTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("utf8");
    // The comma and the quotes force the label to be quoted and its quotes doubled, so it tests
    // escaping in the added column as well.
    QTest::newRow("tx1") << "l.tx1" << QStringLiteral("Цех, \"2\"") << false;
    QTest::newRow("tx1, label beyond windows-1251") << "l.tx1" << QStringLiteral("Ω-3") << true;
    QTest::newRow("csv") << "l.csv" << QStringLiteral("Цех, \"2\"") << true;
    QTest::newRow("xlsx") << "l.xlsx" << QStringLiteral("Цех, \"2\"") << true;
}

void TestTableFile::labelledTable()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(bool, utf8);
    const QString path = dir_.filePath(name);
    const TableRows rows{
        Row(QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")),
        Row(QStringLiteral("01.02.2015 10:20:30"), QStringLiteral("12,5 (Порог 1)"), QStringLiteral("ацетон")),
        Row(QStringLiteral("01.02.2015 10:20:31"), QStringLiteral("1"), QStringLiteral("толуол"))};
    // One label per row by position, the first being the heading of the added column. The lists
    // must stay equally long, since the loop below uses one index for both.
    const QStringList labels{QStringLiteral("Прибор"), label, QStringLiteral("B")};
    QString error;
    QVERIFY2(WriteLabelledTableFile(path, rows, labels, &error), qPrintable(error));
    TableRows expected = rows;
    QByteArray json;
    if (TableFileKindOf(path) == TableFileKind::Xlsx) {
        json = RunPython(QStringLiteral("import json, os, shutil, sys, tempfile, openpyxl\n"
                                        "copy = os.path.join(tempfile.mkdtemp(), 'copy.xlsx')\n"
                                        "shutil.copy(sys.argv[1], copy)\n"
                                        "ws = openpyxl.load_workbook(copy).worksheets[0]\n"
                                        "print(json.dumps([[c.value for c in r] for r in ws.iter_rows()]))\n"),
                         {path});
    } else {
        // Decoding is strict, so a file in the other encoding fails or gives different text.
        // Splitting into lines first is possible because no cell here contains a line break.
        json = RunPython(QStringLiteral("import csv, json, sys\n"
                                        "raw = open(sys.argv[1], 'rb').read()\n"
                                        "text = raw.decode('utf-8-sig' if sys.argv[2] == '1' else 'cp1251')\n"
                                        "print(json.dumps(list(csv.reader(text.splitlines()))))\n"),
                         {path, utf8 ? QStringLiteral("1") : QStringLiteral("0")});
        TableRows back;
        QVERIFY2(ReadTableFile(path, back, &error), qPrintable(error));
        QCOMPARE(back, rows);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The UTF-8 mark must be there exactly when the file is expected in UTF-8, since a reader
        // has it to tell the two encodings of .tx1 apart.
        QCOMPARE(file.read(3) == "\xEF\xBB\xBF", utf8);
    }
    const QJsonArray got = QJsonDocument::fromJson(json).array();
    // Has to come before the loop: a failed Python run gives an empty array, and the loop would
    // then pass without checking anything.
    QCOMPARE(got.size(), qsizetype(rows.size()));
    for (qsizetype r = 0; r < got.size(); ++r) {
        const QJsonArray cells = got[r].toArray();
        // Exactly four, so a label that was split at its comma would be caught here.
        QCOMPARE(cells.size(), 4);
        QCOMPARE(cells[0].toString(), rows[size_t(r)][0]);
        QCOMPARE(cells[3].toString(), labels[r]);
    }
    QFile::remove(path);
}

// Provides a main with a QCoreApplication and no GUI, so the tests run without a display. The moc
// output is included after the class because a Q_OBJECT class defined in a source file needs its
// meta-object code compiled where the definition is visible.
QTEST_GUILESS_MAIN(TestTableFile)
#include "test_table_file.moc"
