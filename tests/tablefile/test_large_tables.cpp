// Files too large for memory: a table that would not fit is refused before it is read,
// the reader gives the same rows however the bytes arrive, and convert keeps its memory
// whatever the size of the file.
#include "tablefile/TableFile.h"
#include "tablefile/TableTextReader.h"
#include "tablefile/TableTextSurvey.h"
#include "tablefile/TextCodec.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

Q_DECLARE_METATYPE(TableRows)

namespace {

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs a program to its end; its peak resident memory in kilobytes, or -1. Started
// from a small Python process rather than from this test: Linux counts the memory of
// the process a child was forked from into the child's peak.
long PeakKilobytesOf(const QString& program, const QStringList& args, int* exitCode)
{
    QProcess python;
    python.start(
        QStringLiteral("/usr/bin/python3"),
        QStringList{QStringLiteral("-c"),
                    QStringLiteral("import resource, subprocess, sys\n"
                                   "code = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL).returncode\n"
                                   "print(code, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"),
                    program}
            + args);
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        return -1;
    const QList<QByteArray> out = python.readAllStandardOutput().trimmed().split(' ');
    if (out.size() != 2)
        return -1;
    *exitCode = out[0].toInt();
    return out[1].toLong();
}

// n rows as a long series of downloads gives them, header first, in windows-1251.
QByteArray Tx1Rows(int n)
{
    QByteArray text;
    text.reserve(qsizetype(n) * 44);
    QRandomGenerator random(5);
    for (int i = 0; i < n; ++i) {
        const int tenths = random.bounded(65536);
        text += QByteArray("\"")
            + QString::asprintf("%02d.%02d.20%02d %02d:%02d:%02d", 1 + i % 28, 1 + i / 28 % 12, 13 + i / 336 % 80,
                                i / 3600 % 24, i / 60 % 60, i % 60)
                  .toLatin1()
            + "\",\"" + QByteArray::number(tenths / 10) + ',' + QByteArray::number(tenths % 10) + "\",";
        tablefile::AppendCp1251(text, i % 3 ? QStringLiteral("ацетон") : QStringLiteral("\"пары ДТ\""));
        text += "\r\n";
    }
    QByteArray header;
    tablefile::AppendCp1251(header, QStringLiteral("Дата,Концентрация,Компонент\r\n"));
    return header + text;
}

}  // namespace

class TestLargeTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedOverBudget_data();
    void refusedOverBudget();
    void refusedBeforeMemoryRunsOut();
    void piecesGiveTheSameRows();
    void largeFileReadInHalves_data();
    void largeFileReadInHalves();
    void convertKeepsItsMemory();

private:
    QTemporaryDir dir_;
};

void TestLargeTables::refusedOverBudget_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("lines");
    QTest::newRow("empty lines") << QByteArray("\n") << 200000;
    QTest::newRow("empty lines, CR LF") << QByteArray("\r\n") << 200000;
    QTest::newRow("rows of three cells") << QByteArray("\"01.02.2015 10:20:30\",\"12,5\",ацетон\r\n") << 50000;
}

void TestLargeTables::refusedOverBudget()
{
    QFETCH(QByteArray, line);
    QFETCH(int, lines);
    const QString path = dir_.filePath(QStringLiteral("many.tx1"));
    QVERIFY(WriteBytes(path, line.repeated(lines)));
    const qint64 lineEnd = line.endsWith("\r\n") ? 2 : 1;
    const qint64 need = TableMemoryEstimate(lines, (line.size() - lineEnd) * lines, line.size() - lineEnd);

    // Just over the budget: refused with the reason, the rows as they were.
    TableRows rows{{QStringLiteral("untouched"), QString(), QString()}};
    QString error;
    QVERIFY(!ReadTableFileAs(path, TableFileKind::Tx1, rows, &error, need - 1));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot open file \"%1\". It has %2 lines: ").arg(path).arg(lines)),
             qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("MB of memory")), qPrintable(error));
    QCOMPARE(rows.size(), std::size_t(1));
    QCOMPARE(rows[0][0], QStringLiteral("untouched"));

    // Within it: read whole.
    QVERIFY2(ReadTableFileAs(path, TableFileKind::Tx1, rows, &error, need), qPrintable(error));
    QCOMPARE(rows.size(), std::size_t(lines));
    QCOMPARE(rows.back()[2], line.size() > 2 ? QStringLiteral("ацетон") : QString());
    // The estimate is an upper bound of what the table really takes.
    QVERIFY(need > qint64(rows.size() * sizeof(TableRow)));
}

void TestLargeTables::refusedBeforeMemoryRunsOut()
{
    // Empty lines as a table cost far more than the file: 20 million of them (20 MB)
    // would take more than the program's whole 2 GB.
    const QString path = dir_.filePath(QStringLiteral("empty-lines.tx1"));
    QVERIFY(WriteBytes(path, QByteArray(20'000'000, '\n')));
    TableRows rows;
    QString error;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!ReadTableFileAs(path, TableFileKind::Tx1, rows, &error));
    QVERIFY2(error.contains(QStringLiteral("It has 20000000 lines")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("of the 2048 MB the program keeps within")), qPrintable(error));
    QVERIFY(rows.empty());
#if !defined(__SANITIZE_THREAD__)  // whose shadow memory alone may pass the mark
    // Refused before the rows were made: the test's memory stayed small.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    QVERIFY2(usage.ru_maxrss < 200 * 1024, qPrintable(QString::number(usage.ru_maxrss)));
#endif
    QFile::remove(path);
}

void TestLargeTables::piecesGiveTheSameRows()
{
    // Texts made of what the readers look at, in every encoding, read whole and then
    // fed in small pieces of random sizes: the rows must not depend on where a piece ends.
    QRandomGenerator random(17);
    const QList<QByteArray> atoms{
        "a",    "b",    ",",        "\"",   " ",    "\t",       "\r",           "\n",
        "\r\n", "\"\"", "\xD0\xB4", "\xE4", "\xD0", "\xFF\xFE", "\xEF\xBB\xBF", "\xF0\x9F\x98\x80",
        "\x00"};
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        if (round % 7 == 0)
            bytes = QByteArray("\xFF\xFE", 2);
        else if (round % 7 == 1)
            bytes = QByteArray("\xFE\xFF", 2);
        else if (round % 7 == 2)
            bytes = QByteArray("\xEF\xBB\xBF");
        const int atomsInText = random.bounded(40);
        for (int i = 0; i < atomsInText; ++i)
            bytes += atoms[random.bounded(atoms.size())];
        // Sometimes valid UTF-8 only, so that encoding is met without a mark too.
        if (round % 5 == 0)
            bytes = QString::fromUtf8(bytes).toUtf8();

        tablefile::EncodingDetector detector;
        tablefile::Utf8Validator validator;
        tablefile::TableTextSurvey survey;
        qsizetype at = 0;
        std::vector<qsizetype> cuts;
        while (at < bytes.size()) {
            const qsizetype n = std::min<qsizetype>(1 + random.bounded(7), bytes.size() - at);
            cuts.push_back(n);
            detector.Feed(QByteArrayView(bytes).sliced(at, n));
            validator.Feed(QByteArrayView(bytes).sliced(at, n));
            survey.Feed(QByteArrayView(bytes).sliced(at, n));
            at += n;
        }
        const tablefile::DetectedEncoding whole = tablefile::DetectEncoding(bytes);
        QCOMPARE(detector.Result().encoding, whole.encoding);
        QCOMPARE(detector.Result().markLength, whole.markLength);
        QCOMPARE(validator.Valid(), tablefile::IsValidUtf8(bytes));
        survey.Finish();
        QCOMPARE(survey.Encoding().encoding, whole.encoding);
        // The survey counts the ".tx1" rows to come exactly, in every encoding.
        QCOMPARE(survey.Lines(), qint64(tablefile::ReadTableText(tablefile::TextLayout::Tx1, bytes).size()));

        for (const tablefile::TextLayout layout : {tablefile::TextLayout::Tx1, tablefile::TextLayout::Csv}) {
            const TableRows expected = tablefile::ReadTableText(layout, bytes);
            TableRows pieces;
            tablefile::TableTextReader reader(layout, whole);
            const tablefile::RowSink keep = [&](TableRow& row) {
                pieces.push_back(row);
                return true;
            };
            at = 0;
            for (const qsizetype n : cuts) {
                reader.Feed(QByteArrayView(bytes).sliced(at, n), keep);
                at += n;
            }
            reader.Finish(keep);
            QVERIFY2(pieces == expected,
                     qPrintable(QStringLiteral("round %1, %2: %3")
                                    .arg(round)
                                    .arg(layout == tablefile::TextLayout::Tx1 ? "tx1" : "csv")
                                    .arg(QString::fromLatin1(bytes.toHex()))));
        }
    }
}

void TestLargeTables::largeFileReadInHalves_data()
{
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("windows-1251") << QByteArray() << false;
    QTest::newRow("UTF-8 without a mark") << QByteArray() << true;
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF") << true;
}

void TestLargeTables::largeFileReadInHalves()
{
    // A file large enough to be read by two threads, with every kind of line end, empty
    // lines and quoted fields all through: the rows are those of one reading in one go.
    QFETCH(QByteArray, mark);
    QFETCH(bool, utf8);
    QByteArray bytes = mark;
    const char* const ends[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\r"};
    QRandomGenerator random(23);
    while (bytes.size() < 12 * 1024 * 1024) {
        const QString line = QStringLiteral("\"%1 %2\",\"%3,%4 (Порог 1)\",пары ДТ,x")
                                 .arg(random.bounded(100000))
                                 .arg(random.bounded(100))
                                 .arg(random.bounded(7000))
                                 .arg(random.bounded(10));
        if (utf8)
            bytes += line.toUtf8();
        else
            tablefile::AppendCp1251(bytes, line);
        bytes += ends[random.bounded(5)];
    }
    const QString path = dir_.filePath(QStringLiteral("halves.tx1"));
    QVERIFY(WriteBytes(path, bytes));
    TableRows rows;
    QString error;
    QVERIFY2(ReadTableFileAs(path, TableFileKind::Tx1, rows, &error), qPrintable(error));
    const TableRows expected = tablefile::ReadTableText(tablefile::TextLayout::Tx1, bytes);
    QCOMPARE(rows.size(), expected.size());
    QVERIFY(rows == expected);
    QCOMPARE(rows[rows.size() / 2 + 1][2].isEmpty() ? rows[rows.size() / 2 + 2][2] : rows[rows.size() / 2 + 1][2],
             QStringLiteral("пары"));
    QFile::remove(path);
}

void TestLargeTables::convertKeepsItsMemory()
{
    // The same conversions of a small and of a large file: the large one may not take
    // more memory worth mentioning. Read whole, 400,000 rows would take about 100 MB more.
    const QString cli = qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli");
    QVERIFY2(QFile::exists(cli), qPrintable(cli));
    const QString small = dir_.filePath(QStringLiteral("small.tx1"));
    const QString large = dir_.filePath(QStringLiteral("large.tx1"));
    QVERIFY(WriteBytes(small, Tx1Rows(4000)));
    QVERIFY(WriteBytes(large, Tx1Rows(400000)));

    struct Step {
        const char* from;
        const char* to;
    };
    for (const Step step : {Step{".tx1", ".csv"}, Step{".csv", ".tx1"}, Step{".tx1", ".tx1"}}) {
        long peak[2] = {};
        const QString names[2] = {QStringLiteral("small"), QStringLiteral("large")};
        for (int i = 0; i < 2; ++i) {
            const QString in = dir_.filePath(names[i] + QLatin1String(step.from));
            const QString out = dir_.filePath(names[i] + QStringLiteral("-out") + QLatin1String(step.to));
            int exitCode = -1;
            peak[i] = PeakKilobytesOf(cli, {QStringLiteral("convert"), in, out}, &exitCode);
            QCOMPARE(exitCode, 0);
            QVERIFY(peak[i] > 0);
            // What came out reads back to the rows of the input.
            TableRows a, b;
            QString error;
            QVERIFY2(ReadTableFile(in, a, &error), qPrintable(error));
            QVERIFY2(ReadTableFile(out, b, &error), qPrintable(error));
            QCOMPARE(b.size(), a.size());
            QVERIFY(b == a);
            if (QLatin1String(step.to) == QLatin1String(".csv"))
                QVERIFY(QFile::copy(out, dir_.filePath(names[i] + QStringLiteral(".csv"))));
        }
        qInfo("convert %s -> %s: peak %ld kB for 4,000 rows, %ld kB for 400,000", step.from, step.to, peak[0], peak[1]);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // A sanitizer keeps freed memory in quarantine: the plain build judges growth.
        qInfo("memory growth not judged under a sanitizer");
#else
        QVERIFY2(peak[1] - peak[0] < 16 * 1024,
                 qPrintable(QStringLiteral("%1 kB against %2 kB").arg(peak[1]).arg(peak[0])));
#endif
    }
}

QTEST_GUILESS_MAIN(TestLargeTables)
#include "test_large_tables.moc"
