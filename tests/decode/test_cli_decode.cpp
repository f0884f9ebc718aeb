// gasarchive-cli decode, run as a process: archive images and text files of archive
// lines to the table, read back with a reader of its own.
#include "decode/ArchiveRecord.h"
#include "decode/LineDecoder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The exit code stays -1 unless the process ended normally, so a crash or a timeout matches none
// of the codes expected below.
struct Result {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Runs the program from the folder named in GA_BIN_DIR, puts "decode" before the given arguments,
// and waits for its end.
Result RunCli(const QStringList& args)
{
    QProcess process;
    process.start(qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli"), QStringList{"decode"} + args);
    Result result;
    // waitForFinished also returns false when the program could not be started. The limit is 60
    // seconds; a process still running then is killed when the QProcess is destroyed.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// The two outputs differ in encoding, and the bytes alone do not say which one they came from, so
// the caller names it.
enum class Source { File, Stdout };

// A .tx1 text read on its own terms: a file in windows-1251 (UTF-8 after a byte-order
// mark), standard output in UTF-8 without a mark; CR LF after every line, cells bare
// or in double quotes with doubled quotes inside.
TableRows ReadTx1(const QByteArray& bytes, bool* wellFormed, Source source = Source::Stdout)
{
    *wellFormed = bytes.isEmpty() || bytes.endsWith("\r\n");
    // A fault in the form sets wellFormed to false but does not stop the reading: the rows are
    // still returned, and the caller has to check the flag as well.
    QString text;
    if (source == Source::Stdout) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        text = decoder(bytes);
        // The byte-order mark is looked for in the raw bytes, because the decoder drops a leading
        // one and the text would no longer show it.
        if (decoder.hasError() || bytes.startsWith("\xEF\xBB\xBF"))
            *wellFormed = false;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        QStringDecoder decoder("windows-1251");
        text = decoder(bytes);
    }
    TableRows rows;
    // The line end after the last row leaves one empty string at the end of the split, which is
    // not a row. An empty line elsewhere stays and fails the count of cells.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString& line : lines) {
        QStringList cells;
        qsizetype i = 0;
        // Takes one cell a turn and leaves at the end of the line. The end is tested after the
        // cell is stored, so the last comma in "a,b," still gives a third, empty cell.
        for (;;) {
            QString cell;
            if (i < line.size() && line[i] == u'"') {
                ++i;
                while (i < line.size()) {
                    if (line[i] == u'"') {
                        // Two quotes in a row stand for one inside the cell: "a""b" in the file
                        // becomes a"b. A single quote closes the cell.
                        if (i + 1 < line.size() && line[i + 1] == u'"') {
                            cell += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    cell += line[i++];
                }
            } else {
                while (i < line.size() && line[i] != u',')
                    cell += line[i++];
            }
            cells.append(cell);
            if (i >= line.size())
                break;
            // A bare cell stops at a comma or at the end of the line, so this is reached only when
            // other text follows a closing quote.
            if (line[i] != u',') {
                *wellFormed = false;
                break;
            }
            ++i;
        }
        if (cells.size() != 3)
            *wellFormed = false;
        // Brings the list to three cells, adding empty ones or cutting extra ones, so that the
        // indexes below exist even for a malformed line.
        cells.resize(3);
        rows.push_back({cells[0], cells[1], cells[2]});
    }
    return rows;
}

// Builds the expected table with the decoder called directly: the header, then a row for each line
// that decodes as one. Empty markers and lines that are no records add nothing.
TableRows TableOf(const QStringList& archiveLines)
{
    TableRows rows{{QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")}};
    for (const QString& line : archiveLines) {
        TableRow row;
        if (DecodeArchiveLine(line, SystemDecimalPoint(), row) == LineKind::Row)
            rows.push_back(row);
    }
    return rows;
}

// A slot is 8 bytes, so slot 2 starts at byte 16. The hex text must have 16 digits: with fewer or
// more, replace() would change the image's length and shift the slots behind it.
void PutRecord(QByteArray& image, int slot, const char* hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    image.replace(slot * 8, 8, bytes);
}

// A short write counts as a failure. The file is closed on return, so the program started next
// finds the whole content.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QString kEmpty = QStringLiteral("FFFFFFFFFFFFFFFF");

}  // namespace

// The slots share one temporary folder but write under different file names; it is removed with
// the object.
class TestCliDecode : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private Q_SLOTS:
    // When a check fails here Qt Test skips the other slots, so a program that was not built gives
    // one clear message and not a failure in each test.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY2(QFile::exists(qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli")),
                 "gasarchive-cli not built");
    }

    void image()
    {
        // 65536 bytes make 8192 slots of 8, and a slot left at FF reads as the empty marker. Slot
        // 1 stays blank between two records to show that a gap does not end the decoding.
        QByteArray image(65536, char(0xFF));
        PutRecord(image, 0, "D204451E491C1B03");
        PutRecord(image, 2, "7B002DC70E092301");
        PutRecord(image, 15, "0A00000000000000");    // group 15 of block 0: kept as a line
        // Slot 8190 begins at byte 65520; only the 8 bytes of slot 8191 come after it.
        PutRecord(image, 8190, "FFFF000000000004");  // the last archive line
        PutRecord(image, 8191, "E803000000000000");  // where "System info" goes: never decoded
        const QString path = dir_.filePath(QStringLiteral("archive.bin"));
        QVERIFY(WriteFile(path, image));

        const Result result = RunCli({path});
        QCOMPARE(result.exitCode, 0);
        bool wellFormed = false;
        const TableRows rows = ReadTx1(result.out, &wellFormed);
        QVERIFY(wellFormed);
        QCOMPARE(rows,
                 TableOf({QStringLiteral("D204451E491C1B03"), QStringLiteral("7B002DC70E092301"),
                          QStringLiteral("0A00000000000000"), QStringLiteral("FFFF000000000004")}));
        // TableOf uses the same decoder code as the program may use, so one cell is also compared
        // with a text written out here. Row 0 is the header, which makes this the first record.
        QCOMPARE(rows[1][1], QStringLiteral("123,4 (Порог 2)").replace(u',', SystemDecimalPoint()));
    }

    // An image without records is a valid archive: the program succeeds and writes the header.
    void emptyImage()
    {
        const QString path = dir_.filePath(QStringLiteral("blank.bin"));
        QVERIFY(WriteFile(path, QByteArray(65536, char(0xFF))));
        const Result result = RunCli({path});
        QCOMPARE(result.exitCode, 0);
        bool wellFormed = false;
        QCOMPARE(ReadTx1(result.out, &wellFormed).size(), std::size_t(1));  // the header alone
        QVERIFY(wellFormed);
    }

    void textFile_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<bool>("finalLineEnd");
        QTest::newRow("LF") << QByteArray("\n") << true;
        QTest::newRow("CR LF") << QByteArray("\r\n") << true;
        QTest::newRow("CR LF, none after the closing line") << QByteArray("\r\n") << false;
        QTest::newRow("LF, none after the closing line") << QByteArray("\n") << false;
    }
    // The same five lines with each kind of line end must give the same table. The empty marker
    // among them adds no row, so three records are expected.
    void textFile()
    {
        QFETCH(QByteArray, lineEnd);
        QFETCH(bool, finalLineEnd);
        const QStringList lines{QStringLiteral("D204451E491C1B03"), kEmpty, QStringLiteral("7B002DC70E092301"),
                                QStringLiteral("0000000000000000"), QStringLiteral("System info")};
        QByteArray text = lines.join(QString::fromLatin1(lineEnd)).toLatin1();
        if (finalLineEnd)
            text += lineEnd;
        const QString path = dir_.filePath(QStringLiteral("archive.txt"));
        QVERIFY(WriteFile(path, text));
        const Result result = RunCli({path});
        QCOMPARE(result.exitCode, 0);
        bool wellFormed = false;
        // Leaves the closing line out of the expected table; it ends the text and is not a bad
        // line, as the exit code 0 above shows.
        QCOMPARE(ReadTx1(result.out, &wellFormed), TableOf(lines.mid(0, 4)));
        QVERIFY(wellFormed);
    }

    // A text cut out of a download may lack the closing line: its last line is then a
    // record like the others (it was lost before), and blank lines at the end are no lines.
    void textFileWithoutClosingLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("records");
        QTest::newRow("no closing line") << QByteArray("D204451E491C1B03\n7B002DC70E092301\n") << 2;
        QTest::newRow("no closing line, no final line end") << QByteArray("D204451E491C1B03\r\n7B002DC70E092301") << 2;
        // Besides empty lines this has one with a single space, which must count as blank and not
        // as a bad line.
        QTest::newRow("blank lines after the last record")
            << QByteArray("D204451E491C1B03\n7B002DC70E092301\n\n \n") << 2;
        QTest::newRow("blank lines after the closing line") << QByteArray("D204451E491C1B03\nSystem info\n\n") << 1;
        QTest::newRow("a single record") << QByteArray("7B002DC70E092301") << 1;
    }
    void textFileWithoutClosingLine()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, records);
        const QString path = dir_.filePath(QStringLiteral("cut.txt"));
        QVERIFY(WriteFile(path, text));
        const Result result = RunCli({path});
        QCOMPARE(result.exitCode, 0);
        bool wellFormed = false;
        const TableRows rows = ReadTx1(result.out, &wellFormed);
        QVERIFY(wellFormed);
        // Splitting at white space drops the blank lines, but it also cuts the closing line into
        // two words, which are removed next so that the records remain.
        QStringList lines =
            QString::fromLatin1(text).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        lines.removeAll(QStringLiteral("System"));
        lines.removeAll(QStringLiteral("info"));
        // One is taken off for the header. The number given in the data guards against a record
        // lost both in the output and in the expected table.
        QCOMPARE(int(rows.size()) - 1, records);
        QCOMPARE(rows, TableOf(lines));
    }

    // The third line is one digit short, so the run must fail, name that line counting from 1, and
    // still hand over the two rows before it. The valid fourth line must not appear.
    void badLineStopsWithRowsBeforeIt()
    {
        const QStringList lines{QStringLiteral("D204451E491C1B03"), QStringLiteral("7B002DC70E092301"),
                                QStringLiteral("7B002DC70E09230"), QStringLiteral("0000000000000000"),
                                QStringLiteral("System info")};
        const QString path = dir_.filePath(QStringLiteral("bad.txt"));
        QVERIFY(WriteFile(path, lines.join(u'\n').toLatin1() + "\n"));
        const QString out = dir_.filePath(QStringLiteral("bad-out.tx1"));

        // The first run writes to standard output and the second to a file; both must report the
        // fault in the same way.
        for (const QStringList& args : {QStringList{path}, QStringList{path, QStringLiteral("--out"), out}}) {
            const Result result = RunCli(args);
            QCOMPARE(result.exitCode, 5);
            QVERIFY2(result.err.contains(QStringLiteral("line 3")), qPrintable(result.err));
        }
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        bool wellFormed = false;
        // The table cut short is still complete in form, with a header and a line end after its
        // last row.
        QCOMPARE(ReadTx1(file.readAll(), &wellFormed, Source::File), TableOf(lines.mid(0, 2)));
        QVERIFY(wellFormed);
    }

    // The same table either way: the file in its own encoding (windows-1251), standard
    // output as UTF-8 for the terminal.
    void outFileMatchesStandardOutput()
    {
        QByteArray image(65536, char(0xFF));
        // Every third slot from 0 on gets the other record, so 100 of the 300 rows differ from the
        // rest and rows that were swapped or lost would show.
        for (int slot = 0; slot < 300; ++slot)
            PutRecord(image, slot, slot % 3 ? "D204451E491C1B03" : "7B002DC70E092301");
        const QString path = dir_.filePath(QStringLiteral("many.bin"));
        QVERIFY(WriteFile(path, image));
        const QString out = dir_.filePath(QStringLiteral("many.tx1"));
        QCOMPARE(RunCli({path, QStringLiteral("--out"), out}).exitCode, 0);
        const Result toStdout = RunCli({path});
        QCOMPARE(toStdout.exitCode, 0);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        bool fileWellFormed = false, stdoutWellFormed = false;
        const TableRows fromFile = ReadTx1(file.readAll(), &fileWellFormed, Source::File);
        // Each output is decoded in its own encoding first, so the comparison is between texts,
        // not bytes.
        QCOMPARE(ReadTx1(toStdout.out, &stdoutWellFormed), fromFile);
        QVERIFY(fileWellFormed && stdoutWellFormed);
        // The 300 records and the header; without this count two tables cut short in the same way
        // would pass.
        QCOMPARE(fromFile.size(), std::size_t(301));
        QVERIFY(toStdout.out.startsWith("\xD0\x94\xD0\xB0\xD1\x82\xD0\xB0,"));  // "Дата," in UTF-8
    }

    // The workbook is read by Python's openpyxl, a reader independent of the code that wrote it.
    // Without the interpreter the test is skipped; without openpyxl the script ends with an error
    // and the exit code check fails.
    void workbookOut()
    {
        const QString python = QStringLiteral("/usr/bin/python3");
        if (!QFile::exists(python))
            QSKIP("no /usr/bin/python3 to read the workbook");
        const QString path = dir_.filePath(QStringLiteral("wb.txt"));
        QVERIFY(WriteFile(path, "D204451E491C1B03\r\n7B002DC70E092301\r\nSystem info\r\n"));
        // The option is the same as for a text table; the file name ending in .xlsx is what asks
        // for a workbook.
        const QString out = dir_.filePath(QStringLiteral("wb.xlsx"));
        QCOMPARE(RunCli({path, QStringLiteral("--out"), out}).exitCode, 0);
        QProcess reader;
        reader.start(python,
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, openpyxl\n"
                                     "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                     "for row in ws.iter_rows(values_only=True):\n"
                                     "    sys.stdout.buffer.write(('|'.join('' if v is None else str(v) for v in row) "
                                     "+ '\\n').encode('utf-8'))\n"),
                      out});
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.exitCode(), 0);
        const QStringList got = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QStringList expected;
        for (const TableRow& row : TableOf({QStringLiteral("D204451E491C1B03"), QStringLiteral("7B002DC70E092301")}))
            expected.append(QStringList{row[0], row[1], row[2]}.join(u'|'));
        QCOMPARE(got, expected);
    }

    // Exit code 2 stands for arguments that make no sense, and 5 for an archive that cannot be
    // read.
    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no archive") << QStringList() << 2;
        QTest::newRow("unknown option") << QStringList{"--frobnicate", "x"} << 2;
        QTest::newRow("two archives") << QStringList{"a", "b"} << 2;
        QTest::newRow("--out without a file") << QStringList{"a", "--out"} << 2;
        QTest::newRow("missing file") << QStringList{"/nonexistent/archive.bin"} << 5;
        QTest::newRow("a folder") << QStringList{"/"} << 5;
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const Result result = RunCli(args);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY(!result.err.trimmed().isEmpty());
        // Standard output must stay empty, without even the header, so that a caller reading it
        // through a pipe does not take a failed run for an empty archive.
        QVERIFY(result.out.isEmpty());
    }

    // The archive itself is good, so the exit code 5 can only come from the output file, whose
    // folder does not exist.
    void unwritableOut()
    {
        const QString path = dir_.filePath(QStringLiteral("ok.txt"));
        QVERIFY(WriteFile(path, "D204451E491C1B03\nSystem info\n"));
        const Result result =
            RunCli({path, QStringLiteral("--out"), dir_.filePath(QStringLiteral("no/such/folder/t.tx1"))});
        QCOMPARE(result.exitCode, 5);
        QVERIFY(!result.err.trimmed().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliDecode)
#include "test_cli_decode.moc"
