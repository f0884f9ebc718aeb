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

// QJsonObject::keys() returns its keys sorted, so this list has to stay in alphabetical order;
// comparing it whole catches a key that is missing as well as one too many.
const QStringList kStatsKeys{"episodes",   "failure_hours", "failures",   "first",      "hours",      "last",   "limits",
                             "max",        "mean",          "min",        "name",       "readings",   "shifts", "stel15_at",
                             "stel15_max", "threshold1",    "threshold2", "twa8_at",    "twa8_max",   "unit"};

// The seconds carry no time zone, so formatting them as UTC gives the table's own clock time back,
// whatever zone the machine is in.
QString Iso(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// The tolerance is relative for expected values above 1 and a flat 1e-9 below, so an expected zero
// does not demand exact equality; at 28800 a difference of about 0.00003 passes.
bool Near(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); }

// An empty expectation demands a JSON null. An absent key gives an undefined value, which is not
// null, so it fails here too. A failed check leaves this helper alone; the caller goes on, with
// the test already marked as failed.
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
    QCOMPARE(root.keys(), (QStringList{"period", "skipped_rows", "substances"}));
    // The default -1 is no possible count, so a missing or non-numeric value cannot pass as zero.
    QCOMPARE(root.value("skipped_rows").toInt(-1), ref.skipped);
    const QJsonArray substances = root.value("substances").toArray();
    QCOMPARE(substances.size(), ref.figures.size());
    int i = 0;
    // The map goes by substance name and the JSON list is matched to it by position, so the
    // program has to list the substances in that order too.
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
        // The time of the highest 15-minute average, stel15_at, is not compared, as the reference
        // keeps no time for it; the first row of definitions_data checks one worked out by hand.
        CheckNumber(s.value("stel15_max"), f.stel, "stel15_max");
        CheckNumber(s.value("twa8_max"), f.twa, "twa8_max");
        CheckNumber(s.value("hours"), f.hours, "hours");
        CheckNumber(s.value("failure_hours"), f.failureHours, "failure_hours");
        QCOMPARE(s.value("twa8_at").isNull() ? QString() : s.value("twa8_at").toString(),
                 f.twaAt ? Iso(*f.twaAt) : QString());
        const QJsonArray shifts = s.value("shifts").toArray();
        QCOMPARE(shifts.size(), qsizetype(f.shifts.size()));
        for (qsizetype k = 0; k < shifts.size(); ++k) {
            const QJsonObject shift = shifts.at(k).toObject();
            QCOMPARE(shift.value("start").toString(), Iso(f.shifts[std::size_t(k)].start));
            CheckNumber(shift.value("twa8"), f.shifts[std::size_t(k)].twa8, "shift twa8");
            CheckNumber(shift.value("stel15_max"), f.shifts[std::size_t(k)].stel, "shift stel15_max");
        }
        QCOMPARE(s.value("first").isNull() ? QString() : s.value("first").toString(),
                 f.first ? Iso(*f.first) : QString());
        QCOMPARE(s.value("last").isNull() ? QString() : s.value("last").toString(), f.last ? Iso(*f.last) : QString());
    }
}

// A small table shared by several tests. толуол has four readings (12.5, 25.5, 45 and 10), two of
// them marked, and a failure; ацетон has two readings; фенол has one failure and nothing else. The
// last two rows cannot be read, one for the date 31 February and one for a word in place of a
// number, so two rows are skipped. filters and readableTables count on these numbers, so a changed
// row changes their expectations.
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

// "DD.MM.YYYY HH:MM:SS|concentration|substance" a line, after the header row.
TableRows Lines(const QString& text)
{
    TableRows rows{HeaderRow()};
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        // QStringList::value gives an empty string for a missing cell, so a short line still makes
        // a row of three.
        const QStringList cells = line.split(u'|');
        rows.push_back({cells.value(0), cells.value(1), cells.value(2)});
    }
    return rows;
}

// Every `count` minutes from `first` (HH:MM) up to but not including `end`, one value.
QString Every(const QString& date, int first, int end, int count, const QString& value, const QString& name)
{
    // first and end are minutes after midnight. An end past 24 * 60 wraps the hour but not the
    // date: minute 1440 gives 00:00 on the same date, and the caller has to redate those rows, as
    // the night shift in definitions_data does.
    QString text;
    for (int m = first; m < end; m += count)
        text += QStringLiteral("%1 %2:%3:00|%4|%5\n")
                    .arg(date)
                    .arg(m / 60 % 24, 2, 10, QLatin1Char('0'))
                    .arg(m % 60, 2, 10, QLatin1Char('0'))
                    .arg(value, name);
    return text;
}

// The value at a path of keys and indices ("substances.0.shifts.1.twa8").
QJsonValue At(QJsonValue value, const QString& path)
{
    // A step that parses as a number indexes an array, any other is an object key. A path that
    // leads nowhere ends in an undefined value, which is neither null nor a number, so a mistyped
    // path fails an expectation of null instead of passing.
    for (const QString& step : path.split(u'.')) {
        bool index = false;
        const int i = step.toInt(&index);
        value = index ? value.toArray().at(i) : value.toObject().value(step);
    }
    return value;
}

}  // namespace

// Each check runs the program in a process of its own and judges it by exit code, output and error
// text. Qt Test calls a slot named with _data first and then its test once for each row, so the
// names and types in QFETCH have to match the columns added there. The input files go into one
// temporary folder, which is removed with the object.
class TestAnalysisCli : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Returns the path for the command line, or an empty string when the file could not be
    // written. The file is closed when WriteBytes returns, so the process sees all of it. A name
    // used again replaces the earlier content, as happens to definitions.tx1 with each row.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        return WriteBytes(path, bytes) ? path : QString();
    }

private Q_SLOTS:
    // Runs once before the other tests. The setting reaches the program because the environment
    // handed to RunCli is read anew at each call.
    void initTestCase()
    {
        // The messages and the table headers compared here are the English ones.
        qputenv("LANGUAGE", "en");
        QVERIFY(dir_.isValid());
        // Without this check a missing program would show up as exit code -1 in the tests, with
        // nothing naming the cause.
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
        // Collects the same records as hex text, one to a line, so the image and the text share
        // one expected table.
        QStringList lines;
        TableRows expected{HeaderRow()};
        int slot = 0;
        // Adds one record to the image, the text and the expected table together, which keeps the
        // three in step. Each record takes two slots, so the second one starts at byte 16 and the
        // eight 0xFF bytes before it stay as an empty slot.
        const auto put = [&](int tenths, int flags, int code, int day, int hour, int minute, const QString& name) {
            const QByteArray r = Record(tenths, flags, code, 2024, 3, day, hour, minute, 0);
            image.replace(slot++ * 8, 8, r);
            ++slot;  // an empty slot after each
            lines.append(QString::fromLatin1(r.toHex().toUpper()));
            lines.append(QStringLiteral("FFFFFFFFFFFFFFFF"));
            // The table's text for a record: 125 tenths become "12,5" and 30 become "3" without a
            // fraction. The failure flag replaces the value, and with both threshold bits set, as
            // in flags 3, the second threshold is the one written.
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
        // Substance code 12 is 001100 in binary, so Record puts its set bits above the minutes;
        // code 0 leaves the top bits of all three time bytes clear.
        put(125, 0, 12, 1, 10, 0, "толуол");
        put(255, 1, 12, 1, 10, 5, "толуол");
        put(455, 3, 12, 1, 10, 10, "толуол");
        put(0, 4, 12, 1, 10, 15, "толуол");
        put(30, 0, 0, 1, 10, 7, "ацетон");
        // The expected table then holds a date of 00.03.2024, which QDate rejects, so the
        // reference counts the row as skipped and the program has to do the same.
        put(70, 0, 0, 0, 9, 0, "ацетон");  // day 0: no calendar date
        lines.append(QStringLiteral("System info"));
        QTest::newRow("archive image") << Write("image.bin", image) << expected;
        QTest::newRow("archive lines") << Write("lines.txt", lines.join(QStringLiteral("\r\n")).toLatin1()) << expected;
    }

    void statsOfEachInput()
    {
        QFETCH(QString, path);
        QFETCH(TableRows, rows);
        // By default the header row is passed over, the period is open and shifts are calendar
        // days, which matches running the program without period or shift options.
        const reference::Result ref = reference::Calculate(rows);
        const CliResult r = RunCli({"stats", path, "--json"});
        QCOMPARE(r.exitCode, 0);
        CheckStats(r.out, ref);

        // The episodes, in the same order as the reference's (by substance, then time).
        const CliResult e = RunCli({"episodes", path, "--json"});
        QCOMPARE(e.exitCode, 0);
        const QJsonObject root = QJsonDocument::fromJson(e.out).object();
        QCOMPARE(root.keys(), (QStringList{"episodes", "period", "skipped_rows"}));
        QCOMPARE(root.value("skipped_rows").toInt(-1), ref.skipped);
        const QJsonArray episodes = root.value("episodes").toArray();
        QCOMPARE(episodes.size(), qsizetype(ref.episodes.size()));
        for (qsizetype i = 0; i < episodes.size(); ++i) {
            const QJsonObject o = episodes.at(i).toObject();
            const reference::Episode& x = ref.episodes[std::size_t(i)];
            QCOMPARE(o.keys(), (QStringList{"duration", "end", "level", "peak", "readings", "start", "substance"}));
            QCOMPARE(o.value("duration").toInteger(), x.duration);
            QCOMPARE(o.value("substance").toString(), x.substance);
            QCOMPARE(o.value("level").toInt(), x.level);
            QCOMPARE(o.value("start").toString(), Iso(x.start));
            QCOMPARE(o.value("end").toString(), Iso(x.end));
            QCOMPARE(o.value("peak").toDouble(), x.peak);
            QCOMPARE(o.value("readings").toInt(), x.readings);
        }
    }

    // The definitions, each on a small table worked out by hand. An expectation is
    // "path=value": a number, a date-time, null, or a count of a list ("#path=n").
    void definitions_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("expected");
        const QString day = QStringLiteral("01.03.2016");
        // The best window starts inside the first reading, at 08:05: 300 seconds of 50 and 600 of
        // 100 make 75000, and divided by 900 that is 83.33. From 08:20 the failure holds 600
        // seconds, a sixth of an hour.
        QTest::newRow("15 minutes wherever they lie")
            << "01.03.2016 08:00:00|50|CO\n01.03.2016 08:10:00|100|CO\n01.03.2016 08:20:00|Отказ|CO" << QStringList{}
            << QStringList{"substances.0.stel15_max=83.33333333333333", "substances.0.stel15_at=2016-03-01T08:05:00",
                           "substances.0.failure_hours=0.16666666666666666"};
        // 06:00–18:00 at 40, then a failure: 12 h × 40 ÷ 8 h.
        QTest::newRow("a 12-hour shift")
            << Every(day, 6 * 60, 18 * 60, 10, "40", "X") + "01.03.2016 18:00:00|Отказ|X" << QStringList{}
            << QStringList{"substances.0.twa8_max=60", "substances.0.twa8_at=2016-03-01T00:00:00",
                           "substances.0.hours=12", "#substances.0.shifts=1", "substances.0.shifts.0.measured_mean=40",
                           "substances.0.shifts.0.readings=72", "substances.0.shifts.0.end=2016-03-02T00:00:00"};
        // Two days, 8 h at 20 and 8 h at 50 (the last reading of a day holds ten minutes): each
        // day its own figure, the highest named.
        QTest::newRow("shifts on two days")
            << Every(day, 8 * 60, 16 * 60, 10, "20", "X") + Every("02.03.2016", 8 * 60, 16 * 60, 10, "50", "X")
                   + "02.03.2016 16:00:00|Отказ|X"
            << QStringList{}
            << QStringList{"#substances.0.shifts=2", "substances.0.shifts.0.twa8=20",
                           "substances.0.shifts.1.twa8=50", "substances.0.twa8_max=50",
                           "substances.0.twa8_at=2016-03-02T00:00:00"};
        // 20:00–04:00 at 50: two calendar days of 25, or one night shift of 50.
        const QString night = Every(day, 20 * 60, 28 * 60, 10, "50", "X").replace(
                                  QRegularExpression(QStringLiteral("01\\.03\\.2016 (0[0-3])")),
                                  QStringLiteral("02.03.2016 \\1"))
            + "02.03.2016 04:00:00|Отказ|X";
        // Every wraps the hours after midnight, and the replacement above gives the rows from 00
        // to 03 o'clock the next date. Midnight then splits the eight hours: 50 × 4 ÷ 8 = 25 on
        // each day.
        QTest::newRow("a night as calendar days")
            << night << QStringList{}
            << QStringList{"#substances.0.shifts=2", "substances.0.shifts.0.twa8=25", "substances.0.shifts.1.twa8=25"};
        // The same rows in one eight-hour shift: 50 × 8 ÷ 8 = 50. The failure at 04:00 falls on
        // the shift's exclusive end, so it makes no second shift.
        QTest::newRow("a shift across midnight")
            << night << QStringList{"--shift", "20:00-04:00"}
            << QStringList{"#substances.0.shifts=1", "substances.0.twa8_max=50",
                           "substances.0.twa8_at=2016-03-01T20:00:00", "substances.0.shifts.0.end=2016-03-02T04:00:00"};
        // The reading holds ten minutes, the period takes three of them: --to includes its second.
        QTest::newRow("a period cut inside a hold")
            << "01.03.2016 10:00:00|30|X" << QStringList{"--from", "2016-03-01 10:00", "--to", "2016-03-01 10:02:59"}
            << QStringList{"substances.0.hours=0.05", "substances.0.twa8_max=0.1875", "substances.0.stel15_max=6",
                           "period.from=2016-03-01T10:00:00", "period.to=2016-03-01T10:02:59"};
        // A reading before the period holds five minutes into it, then no data until 10:10;
        // counts are of the period's rows.
        QTest::newRow("a hold into the period")
            << "01.03.2016 09:55:00|30|X\n01.03.2016 10:10:00|10|X" << QStringList{"--from", "2016-03-01 10:00"}
            << QStringList{"substances.0.readings=1", "substances.0.first=2016-03-01T10:10:00",
                           "substances.0.hours=0.25", "substances.0.stel15_max=" + QString::number((30.0 * 300 + 10 * 300) / 900, 'g', 17)};
        // Five minutes of 60, five failed, ten of 60: any 15 minutes hold 10 of 60.
        QTest::newRow("failed time inside a window")
            << "01.03.2016 10:00:00|60|X\n01.03.2016 10:05:00|Отказ|X\n01.03.2016 10:10:00|60|X" << QStringList{}
            << QStringList{"substances.0.stel15_max=40", "substances.0.failure_hours=0.08333333333333333",
                           "substances.0.shifts.0.measured_mean=60", "substances.0.shifts.0.failure_hours=0.08333333333333333"};
        // A plus sign, a missing digit before or after the point and an exponent are refused,
        // which makes the four skipped rows. A minus sign and a decimal comma are accepted, so -2
        // and 0,25 are the two readings and -2 is the lowest.
        QTest::newRow("numbers the instrument never writes")
            << "01.03.2016 10:00:00|+5|X\n01.03.2016 10:01:00|.5|X\n01.03.2016 10:02:00|1e3|X\n"
               "01.03.2016 10:03:00|5.|X\n01.03.2016 10:04:00|-2|X\n01.03.2016 10:05:00|0,25|X"
            << QStringList{} << QStringList{"skipped_rows=4", "substances.0.readings=2", "substances.0.min=-2"};
        // The failure still holds ten minutes and so makes a shift, whose twa8 is 0. With no
        // measured time there is nothing to average, hence null for the highest figures and the
        // measured mean.
        QTest::newRow("failures only")
            << "01.03.2016 10:00:00|Отказ|X" << QStringList{}
            << QStringList{"substances.0.stel15_max=null", "substances.0.twa8_max=null", "substances.0.failure_hours=0.16666666666666666",
                           "substances.0.shifts.0.twa8=0", "substances.0.shifts.0.measured_mean=null"};
    }

    void definitions()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, options);
        QFETCH(QStringList, expected);
        const CliResult r = RunCli(QStringList{"stats", Write("definitions.tx1", Tx1Bytes(Lines(table))), "--json"} + options);
        QCOMPARE(r.exitCode, 0);
        const QJsonValue root = QJsonDocument::fromJson(r.out).object();
        for (const QString& expectation : expected) {
            const QString path = expectation.section(u'=', 0, 0), want = expectation.section(u'=', 1);
            const QString what = expectation + QStringLiteral(" in ") + QString::fromUtf8(r.out);
            if (path.startsWith(u'#')) {
                // The leading # is dropped before the lookup. A value that is no list counts as an
                // empty one, so a missing list fails an expected count above zero.
                QVERIFY2(At(root, path.mid(1)).toArray().size() == want.toInt(), qPrintable(what));
                continue;
            }
            const QJsonValue value = At(root, path);
            bool number = false;
            const double n = want.toDouble(&number);
            if (want == QLatin1String("null"))
                QVERIFY2(value.isNull(), qPrintable(what));
            else if (number)
                QVERIFY2(value.isDouble() && Near(value.toDouble(), n), qPrintable(what));
            else
                QVERIFY2(value.toString() == want, qPrintable(what));
        }
    }

    // A one-reading episode lasts its hold; an episode's end is its last marked reading.
    void episodeDuration()
    {
        // Two episodes: the unmarked reading at 10:03 ends the first, and the four minutes from
        // 11:00 to 11:04 stay within the 600 seconds that join marked readings. The second goes on
        // although the mark falls from 2 to 1.
        const QString path = Write("episode.tx1", Tx1Bytes(Lines("01.03.2016 10:00:00|25 (Порог 1)|X\n"
                                                                 "01.03.2016 10:03:00|5|X\n"
                                                                 "01.03.2016 11:00:00|30 (Порог 2)|X\n"
                                                                 "01.03.2016 11:04:00|31 (Порог 1)|X")));
        const CliResult r = RunCli({"episodes", path, "--json"});
        QCOMPARE(r.exitCode, 0);
        const QJsonValue root = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(At(root, "episodes.0.duration").toInt(), 180);
        // From 11:00 to 11:04 is 240 seconds, and with no reading after it the last one holds its
        // full 600.
        QCOMPARE(At(root, "episodes.1.duration").toInt(), 240 + 600);
        QCOMPARE(At(root, "episodes.1.end").toString(), QStringLiteral("2016-03-01T11:04:00"));
        // The period takes in the second 11:05:59 and so ends at 11:06:00, inside the last hold:
        // 360 seconds from 11:00.
        const CliResult cut = RunCli({"episodes", path, "--json", "--to", "2016-03-01 11:05:59"});
        QCOMPARE(At(QJsonDocument::fromJson(cut.out).object(), "episodes.1.duration").toInt(), 360);
    }

    // Limits of three kinds and units come from settings.ini.
    void limitsAndUnits()
    {
        const QString settings = dir_.filePath("limits.ini");
        // The three fields are the 8-hour limit, the 15-minute limit and the ceiling. X leaves the
        // middle one empty, Y gives one number with a decimal comma, and Z has no entry.
        QVERIFY(WriteBytes(settings, "[Limits]\r\nX=50;;300\r\nY=2,5\r\n[Units]\r\nX=ppm\r\n"));
        // A copy of the environment, so the settings path reaches this one process and not the
        // tests that follow.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("GASARCHIVE_SETTINGS", settings);
        const QString path = Write("limits.tx1", Tx1Bytes(Lines("01.03.2016 10:00:00|1|X\n01.03.2016 10:00:00|1|Y\n"
                                                                "01.03.2016 10:00:00|1|Z")));
        const CliResult r = RunCli({"stats", path, "--json"}, env);
        QCOMPARE(r.exitCode, 0);
        const QJsonValue root = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(At(root, "substances.0.unit").toString(), QStringLiteral("ppm"));
        QCOMPARE(At(root, "substances.0.limits.twa8").toDouble(), 50.0);
        QVERIFY(At(root, "substances.0.limits.stel15").isNull());
        QCOMPARE(At(root, "substances.0.limits.ceiling").toDouble(), 300.0);
        QCOMPARE(At(root, "substances.1.limits.twa8").toDouble(), 2.5);  // one number: the 8-hour limit
        QVERIFY(At(root, "substances.1.limits.stel15").isNull());
        QVERIFY(At(root, "substances.1.unit").isNull());
        // The limits object is there even for a substance with no entry, with null inside; were it
        // absent, the path would give an undefined value and this check would fail.
        QVERIFY(At(root, "substances.2.limits.twa8").isNull());
    }

    void filters_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("readings");  // of all substances listed
        QTest::newRow("one substance, any case") << QStringList{"--substance", "ТОЛУОЛ"} << QStringList{"толуол"} << 4;
        // On that day толуол gives four readings and ацетон one; фенол first appears the day
        // after, so it is not listed.
        QTest::newRow("a date as --to is the whole day")
            << QStringList{"--to", "2024-03-01"} << QStringList{"ацетон", "толуол"} << 5;
        // Its failure gets фенол listed without adding a reading, so the one counted is that of
        // ацетон at 09:00.
        QTest::newRow("--from a date") << QStringList{"--from", "02.03.2024"} << QStringList{"ацетон", "фенол"} << 1;
        // Both bounds fall on rows: 10:05 and 10:10 count along with 10:07, which makes three. The
        // row also covers the --to=value spelling and a T between date and time.
        QTest::newRow("both ends included") << QStringList{"--from", "2024-03-01 10:05:00", "--to=2024-03-01T10:10:00"}
                                            << QStringList{"толуол", "ацетон"} << 3;
        // An empty result is no error: the exit code is still 0 and the list of substances is
        // empty.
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
        // The test and the program run under the same system locale, so the separator is taken
        // from it instead of being fixed to a point or a comma.
        const QChar point = QLocale::system().decimalPoint().front();
        const CliResult r = RunCli({"stats", path});
        QCOMPARE(r.exitCode, 0);
        const QString text = QString::fromUtf8(r.out);
        // Readings, failures, lowest, highest and mean, in that order: (12.5 + 25.5 + 45 + 10) ÷ 4
        // = 23.25. The separator is escaped because a bare point would match any character, and
        // \s+ leaves the column widths free.
        QVERIFY2(QRegularExpression(QStringLiteral("толуол\\s+4\\s+1\\s+10\\s+45\\s+23")
                                    + QRegularExpression::escape(point) + QStringLiteral("25\\s"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("фенол")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Skipped rows: 2")));
        // The episode lasts to the end of its last reading's hold: 10:15, when the failure comes.
        const CliResult e = RunCli({"episodes", path});
        QCOMPARE(e.exitCode, 0);
        // The printed times are five minutes apart while the duration says ten, as it includes the
        // last hold. Level 2 is the higher of the two marks, 45 the peak and the final 2 the
        // number of readings.
        QVERIFY2(QRegularExpression(
                     QStringLiteral(
                         "толуол\\s+2\\s+01\\.03\\.2024 10:05:00\\s+01\\.03\\.2024 10:10:00\\s+10 min\\s+45\\s+2\\n"))
                     .match(QString::fromUtf8(e.out))
                     .hasMatch(),
                 e.out.constData());
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Exit code 2 is for a command line that cannot be used, 5 for an input that cannot be
        // read. No test writes a.tx1, so a 2 shows that the arguments are refused before the
        // missing file matters.
        QTest::newRow("no input") << QStringList{"stats"} << 2 << "no input file";
        QTest::newRow("two inputs") << QStringList{"stats", "a.tx1", "b.tx1"} << 2 << "more than one input";
        QTest::newRow("unknown option") << QStringList{"episodes", "a.tx1", "--fast"} << 2 << "unknown option --fast";
        QTest::newRow("bad --from") << QStringList{"stats", "a.tx1", "--from", "31.02.2024"} << 2 << "--from";
        QTest::newRow("--to without value") << QStringList{"stats", "a.tx1", "--to"} << 2 << "--to needs a value";
        QTest::newRow("bad --shift") << QStringList{"stats", "a.tx1", "--shift", "8-20"} << 2 << "--shift";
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
        // For these errors nothing goes to standard output; brokenArchive is the case where a
        // nonzero exit code comes with results.
        QVERIFY(r.out.isEmpty());
    }

    // An archive text that breaks off at a line that is no record: the rows before it
    // are analysed, the line is named, and the exit code says the input was bad.
    void brokenArchive()
    {
        // The record after the bad line is a valid one, so if reading went on past that line there
        // would be two readings instead of the one expected below.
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
        // The general help has to list the command too, indented by two spaces.
        QVERIFY(RunCli({"--help"}).out.contains("  " + command.toLatin1() + " IN"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included after
// the class because Q_OBJECT sits in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAnalysisCli)
#include "test_analysis_cli.moc"
