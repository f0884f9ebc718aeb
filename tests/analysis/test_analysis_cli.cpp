// gasarchive-cli stats and episodes as processes: every input kind, the JSON read
// back with QJsonDocument and checked against the independent calculation, the
// filters, the readable tables in both decimal separators, and the errors.
#include "CliRun.h"
#include "ReferenceFigures.h"
#include "common/ArchiveFacts.h"
#include "tests/support/MeasurementTable.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList kStatsKeys{"episodes", "failures", "first",    "hours",      "last",       "max",        "mean",
                             "min",      "name",     "readings", "stel15_max", "threshold1", "threshold2", "twa8_max"};

QString Iso(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

bool Near(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); }

void CheckNumber(const QJsonValue& value, const std::optional<double>& expected, const char* key)
{
    if (!expected) {
        QVERIFY2(value.isNull(), key);
        return;
    }
    QVERIFY2(value.isDouble(), key);
    QVERIFY2(Near(value.toDouble(), *expected),
             qPrintable(QStringLiteral("%1: %2, expected %3")
                            .arg(QLatin1String(key))
                            .arg(value.toDouble(), 0, 'g', 17)
                            .arg(*expected, 0, 'g', 17)));
}

// The JSON of `stats` against the reference figures of the same rows.
void CheckStats(const QByteArray& json, const reference::Result& ref)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonObject root = doc.object();
    QCOMPARE(root.keys(), (QStringList{"skipped_rows", "substances"}));
    QCOMPARE(root.value("skipped_rows").toInt(-1), ref.skipped);
    const QJsonArray substances = root.value("substances").toArray();
    QCOMPARE(substances.size(), ref.figures.size());
    int i = 0;
    for (auto it = ref.figures.cbegin(); it != ref.figures.cend(); ++it, ++i) {
        const QJsonObject s = substances.at(i).toObject();
        const reference::Figures& f = it.value();
        QCOMPARE(s.keys(), kStatsKeys);
        QCOMPARE(s.value("name").toString(), it.key());
        for (const auto& [key, count] : {std::pair{"readings", f.readings},
                                         {"failures", f.failures},
                                         {"threshold1", f.t1},
                                         {"threshold2", f.t2},
                                         {"episodes", f.episodes}}) {
            QVERIFY2(s.value(key).isDouble(), key);
            QCOMPARE(s.value(key).toInt(-1), count);
        }
        CheckNumber(s.value("min"), f.min, "min");
        CheckNumber(s.value("max"), f.max, "max");
        CheckNumber(s.value("mean"), f.mean, "mean");
        CheckNumber(s.value("stel15_max"), f.stel, "stel15_max");
        CheckNumber(s.value("twa8_max"), f.twa, "twa8_max");
        CheckNumber(s.value("hours"), f.hours, "hours");
        QCOMPARE(s.value("first").isNull() ? QString() : s.value("first").toString(),
                 f.first ? Iso(*f.first) : QString());
        QCOMPARE(s.value("last").isNull() ? QString() : s.value("last").toString(), f.last ? Iso(*f.last) : QString());
    }
}

TableRows Hand()
{
    return {HeaderRow(),
            {"01.03.2024 10:00:00", "12,5", "толуол"},
            {"01.03.2024 10:05:00", "25.5 (Порог 1)", "толуол"},
            {"01.03.2024 10:07:00", "3", "ацетон"},
            {"01.03.2024 10:10:00", "45 (Порог 2)", "толуол"},
            {"01.03.2024 10:15:00", "Отказ", "толуол"},
            {"01.03.2024 10:20:00", "10", "толуол"},
            {"02.03.2024 09:00:00", "7", "ацетон"},
            {"02.03.2024 09:00:00", "Отказ", "фенол"},
            {"31.02.2024 09:00:00", "1", "ацетон"},
            {"02.03.2024 09:01:00", "нет", "ацетон"}};
}

}  // namespace

class TestAnalysisCli : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        return WriteBytes(path, bytes) ? path : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The messages and the table headers compared here are the English ones.
        qputenv("LANGUAGE", "en");
        QVERIFY(dir_.isValid());
        QVERIFY2(QFile::exists(qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli")),
                 "gasarchive-cli not built");
    }

    void statsOfEachInput_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<TableRows>("rows");
        const TableRows hand = Hand();
        QTest::newRow("tx1") << Write("hand.tx1", Tx1Bytes(hand)) << hand;
        QTest::newRow("csv") << Write("hand.csv", CsvBytes(hand)) << hand;
        MeasurementTableOptions week;
        week.days = 7;
        week.rows = 100000;
        const TableRows generated = MakeMeasurementTable(week);
        QTest::newRow("a generated week") << Write("week.tx1", Tx1Bytes(generated)) << generated;

        // An archive: toluene every five minutes with marks and a failure, acetone, a
        // record outside the calendar (day 0), empty slots between.
        QByteArray image(65536, char(0xFF));
        QStringList lines;
        TableRows expected{HeaderRow()};
        int slot = 0;
        const auto put = [&](int tenths, int flags, int code, int day, int hour, int minute, const QString& name) {
            const QByteArray r = Record(tenths, flags, code, 2024, 3, day, hour, minute, 0);
            image.replace(slot++ * 8, 8, r);
            ++slot;  // an empty slot after each
            lines.append(QString::fromLatin1(r.toHex().toUpper()));
            lines.append(QStringLiteral("FFFFFFFFFFFFFFFF"));
            const QString value = flags & 4
                ? QStringLiteral("Отказ")
                : QString::number(tenths / 10) + (tenths % 10 ? QStringLiteral(",%1").arg(tenths % 10) : QString())
                    + (flags & 2       ? QStringLiteral(" (Порог 2)")
                           : flags & 1 ? QStringLiteral(" (Порог 1)")
                                       : QString());
            expected.push_back({QStringLiteral("%1.03.2024 %2:%3:00")
                                    .arg(day, 2, 10, QLatin1Char('0'))
                                    .arg(hour, 2, 10, QLatin1Char('0'))
                                    .arg(minute, 2, 10, QLatin1Char('0')),
                                value, name});
        };
        put(125, 0, 12, 1, 10, 0, "толуол");
        put(255, 1, 12, 1, 10, 5, "толуол");
        put(455, 3, 12, 1, 10, 10, "толуол");
        put(0, 4, 12, 1, 10, 15, "толуол");
        put(30, 0, 0, 1, 10, 7, "ацетон");
        put(70, 0, 0, 0, 9, 0, "ацетон");  // day 0: no calendar date
        lines.append(QStringLiteral("System info"));
        QTest::newRow("archive image") << Write("image.bin", image) << expected;
        QTest::newRow("archive lines") << Write("lines.txt", lines.join(QStringLiteral("\r\n")).toLatin1()) << expected;
    }

    void statsOfEachInput()
    {
        QFETCH(QString, path);
        QFETCH(TableRows, rows);
        const reference::Result ref = reference::Calculate(rows);
        const CliResult r = RunCli({"stats", path, "--json"});
        QCOMPARE(r.exitCode, 0);
        CheckStats(r.out, ref);

        // The episodes, in the same order as the reference's (by substance, then time).
        const CliResult e = RunCli({"episodes", path, "--json"});
        QCOMPARE(e.exitCode, 0);
        const QJsonObject root = QJsonDocument::fromJson(e.out).object();
        QCOMPARE(root.keys(), (QStringList{"episodes", "skipped_rows"}));
        QCOMPARE(root.value("skipped_rows").toInt(-1), ref.skipped);
        const QJsonArray episodes = root.value("episodes").toArray();
        QCOMPARE(episodes.size(), qsizetype(ref.episodes.size()));
        for (qsizetype i = 0; i < episodes.size(); ++i) {
            const QJsonObject o = episodes.at(i).toObject();
            const reference::Episode& x = ref.episodes[std::size_t(i)];
            QCOMPARE(o.keys(), (QStringList{"end", "level", "peak", "readings", "start", "substance"}));
            QCOMPARE(o.value("substance").toString(), x.substance);
            QCOMPARE(o.value("level").toInt(), x.level);
            QCOMPARE(o.value("start").toString(), Iso(x.start));
            QCOMPARE(o.value("end").toString(), Iso(x.end));
            QCOMPARE(o.value("peak").toDouble(), x.peak);
            QCOMPARE(o.value("readings").toInt(), x.readings);
        }
    }

    void filters_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("readings");  // of all substances listed
        QTest::newRow("one substance, any case") << QStringList{"--substance", "ТОЛУОЛ"} << QStringList{"толуол"} << 4;
        QTest::newRow("a date as --to is the whole day")
            << QStringList{"--to", "2024-03-01"} << QStringList{"ацетон", "толуол"} << 5;
        QTest::newRow("--from a date") << QStringList{"--from", "02.03.2024"} << QStringList{"ацетон", "фенол"} << 1;
        QTest::newRow("both ends included") << QStringList{"--from", "2024-03-01 10:05:00", "--to=2024-03-01T10:10:00"}
                                            << QStringList{"толуол", "ацетон"} << 3;
        QTest::newRow("nothing in the period") << QStringList{"--from", "2030-01-01"} << QStringList{} << 0;
    }

    void filters()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, names);
        QFETCH(int, readings);
        const QString path = Write("filters.tx1", Tx1Bytes(Hand()));
        const CliResult r = RunCli(QStringList{"stats", path, "--json"} + options);
        QCOMPARE(r.exitCode, 0);
        const QJsonObject root = QJsonDocument::fromJson(r.out).object();
        QStringList found;
        int total = 0;
        for (const QJsonValue& s : root.value("substances").toArray()) {
            found << s.toObject().value("name").toString();
            total += s.toObject().value("readings").toInt();
        }
        std::sort(found.begin(), found.end());
        std::sort(names.begin(), names.end());
        QCOMPARE(found, names);
        QCOMPARE(total, readings);
        QCOMPARE(root.value("skipped_rows").toInt(), 2);  // whatever the filter
    }

    // The table for people: the system's decimal separator, as in the window.
    void readableTables()
    {
        const QString path = Write("readable.tx1", Tx1Bytes(Hand()));
        const QChar point = QLocale::system().decimalPoint().front();
        const CliResult r = RunCli({"stats", path});
        QCOMPARE(r.exitCode, 0);
        const QString text = QString::fromUtf8(r.out);
        QVERIFY2(QRegularExpression(QStringLiteral("толуол\\s+4\\s+1\\s+10\\s+45\\s+23")
                                    + QRegularExpression::escape(point) + QStringLiteral("25\\s"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("фенол")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Skipped rows: 2")));
        const CliResult e = RunCli({"episodes", path});
        QCOMPARE(e.exitCode, 0);
        QVERIFY2(QRegularExpression(
                     QStringLiteral(
                         "толуол\\s+2\\s+01\\.03\\.2024 10:05:00\\s+01\\.03\\.2024 10:10:00\\s+5 min\\s+45\\s+2\\n"))
                     .match(QString::fromUtf8(e.out))
                     .hasMatch(),
                 e.out.constData());
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no input") << QStringList{"stats"} << 2 << "no input file";
        QTest::newRow("two inputs") << QStringList{"stats", "a.tx1", "b.tx1"} << 2 << "more than one input";
        QTest::newRow("unknown option") << QStringList{"episodes", "a.tx1", "--fast"} << 2 << "unknown option --fast";
        QTest::newRow("bad --from") << QStringList{"stats", "a.tx1", "--from", "31.02.2024"} << 2 << "--from";
        QTest::newRow("--to without value") << QStringList{"stats", "a.tx1", "--to"} << 2 << "--to needs a value";
        QTest::newRow("--from after --to")
            << QStringList{"stats", "a.tx1", "--from", "2024-03-02", "--to", "2024-03-01"} << 2 << "is after";
        QTest::newRow("--out is the report's")
            << QStringList{"stats", "a.tx1", "--out", "x.pdf"} << 2 << "unknown option --out";
        QTest::newRow("missing file") << QStringList{"stats", "/nonexistent/table.tx1"} << 5
                                      << "/nonexistent/table.tx1";
        QTest::newRow("a folder") << QStringList{"episodes", "/tmp/"} << 5 << "folder";
    }

    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const CliResult r = RunCli(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    // An archive text that breaks off at a line that is no record: the rows before it
    // are analysed, the line is named, and the exit code says the input was bad.
    void brokenArchive()
    {
        const QByteArray lines = Record(125, 0, 12, 2024, 3, 1, 10, 0, 0).toHex().toUpper() + "\r\nnot a record\r\n"
            + Record(130, 0, 12, 2024, 3, 1, 10, 5, 0).toHex().toUpper() + "\r\nSystem info\r\n";
        const CliResult r = RunCli({"stats", Write("broken.txt", lines), "--json"});
        QCOMPARE(r.exitCode, 5);
        QVERIFY2(r.err.contains(QStringLiteral("line 2")), qPrintable(r.err));
        const QJsonArray substances = QJsonDocument::fromJson(r.out).object().value("substances").toArray();
        QCOMPARE(substances.size(), 1);
        QCOMPARE(substances.at(0).toObject().value("readings").toInt(), 1);
    }

    void help_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("stats") << "stats";
        QTest::newRow("episodes") << "episodes";
        QTest::newRow("report") << "report";
    }

    void help()
    {
        QFETCH(QString, command);
        const CliResult r = RunCli({command, "--help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.startsWith("Usage: gasarchive-cli " + command.toLatin1() + " IN"));
        QVERIFY(RunCli({"--help"}).out.contains("  " + command.toLatin1() + " IN"));
    }
};

QTEST_GUILESS_MAIN(TestAnalysisCli)
#include "test_analysis_cli.moc"
