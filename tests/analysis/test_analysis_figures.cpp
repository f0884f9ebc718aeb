// The analysis figures against their definitions: small tables worked out by hand,
// and every table (hand-made and a generated week) against an independent
// second-by-second calculation (ReferenceFigures.h).
#include "ReferenceFigures.h"
#include "analysis/Analysis.h"
#include "analysis/AnalysisJson.h"
#include "analysis/FigureText.h"
#include "common/DateTimeText.h"
#include "tests/support/MeasurementTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <random>

using namespace analysis;

namespace {

// "DD.MM.YYYY HH:MM:SS|concentration|substance" a line; a header row goes first.
TableRows Table(const QString& text)
{
    // The header row keeps index 0 even for an empty text, so data starts at index 1. The calls to
    // AnalyseRows pass 1 to match, and the shuffle in generatedWeek starts one past the beginning
    // for the same reason.
    TableRows rows{HeaderRow()};
    // Only wholly empty lines are dropped. A line of "||" still has characters and becomes a row
    // of three empty cells, which the "skipped rows" case depends on.
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList cells = line.split(u'|');
        // value() gives an empty string for an index past the end, so a line with too few
        // separators yields empty cells instead of an out-of-range access.
        rows.push_back({cells.value(0), cells.value(1), cells.value(2)});
    }
    return rows;
}

// The tolerance is relative to the expected value b above 1 and absolute below it: for 28800 it is
// 0.0000288, for 0.25 it is 1e-9. NaN on either side compares false, so an absent figure has to be
// handled before calling this.
bool Near(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); }

// Marks an absent figure in the plain double columns of the test data. NaN is unequal even to
// itself, so it has to be recognised with std::isnan, not with ==.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Compares a figure that may be absent; expected is NaN when there must be none. The QVERIFY2
// macros return from this function only: a mismatch is recorded, but the caller carries on with
// its next comparison.
void CompareOptional(const std::optional<double>& actual, double expected, const char* what)
{
    // Has to come before the numeric comparison, because Near is false for a NaN and would report
    // a correctly absent figure as wrong.
    if (std::isnan(expected)) {
        QVERIFY2(!actual, what);
        return;
    }
    // Guards the dereference below: on an empty optional the macro leaves the function here.
    QVERIFY2(actual, what);
    // Seventeen significant digits tell any two doubles apart, so a difference near the tolerance
    // is visible in the message.
    QVERIFY2(Near(*actual, expected),
             qPrintable(QStringLiteral("%1: %2, expected %3")
                            .arg(QLatin1String(what))
                            .arg(*actual, 0, 'g', 17)
                            .arg(expected, 0, 'g', 17)));
}

// Every figure and episode of the program's analysis against the reference.
void CompareWithReference(const TableRows& rows, const RowFilter& filter = {}, const ShiftPlan& plan = {})
{
    const TableAnalysis mine = AnalyseRows(rows, 1, filter, plan);
    // The reference gets the time bounds and the shift plan but not filter.substance, so callers
    // here leave the substance filter unset when comparing.
    const reference::Result ref = reference::Calculate(rows, 1, {filter.from, filter.to, plan.start, plan.length});
    QCOMPARE(mine.skippedRows, ref.skipped);
    // Must stay ahead of the loop, which indexes mine.substances by the position of the reference
    // entry. On a mismatch QCOMPARE leaves the function, so the index cannot run out of range.
    QCOMPARE(int(mine.substances.size()), int(ref.figures.size()));
    int i = 0;
    // Both lists are walked side by side, so the analysis has to list its substances in the key
    // order of the reference. The name check inside reports a difference in order.
    for (auto it = ref.figures.cbegin(); it != ref.figures.cend(); ++it, ++i) {
        const SubstanceAnalysis& s = mine.substances[std::size_t(i)];
        const Figures& f = s.figures;
        const reference::Figures& r = it.value();
        QCOMPARE(s.rows.name, it.key());
        QCOMPARE(f.readings, r.readings);
        QCOMPARE(f.failures, r.failures);
        QCOMPARE(f.threshold1, r.t1);
        QCOMPARE(f.threshold2, r.t2);
        QCOMPARE(f.episodes, r.episodes);
        QCOMPARE(f.first, r.first);
        QCOMPARE(f.last, r.last);
        // value_or(kNone) turns an absent reference figure into the NaN that CompareOptional reads
        // as "there must be none"; absent on both sides therefore passes.
        CompareOptional(f.min, r.min.value_or(kNone), "min");
        CompareOptional(f.max, r.max.value_or(kNone), "max");
        CompareOptional(f.mean, r.mean.value_or(kNone), "mean");
        CompareOptional(f.stel15Max, r.stel.value_or(kNone), "stel15_max");
        CompareOptional(f.twa8Max, r.twa.value_or(kNone), "twa8_max");
        QVERIFY2(Near(f.hours, r.hours), qPrintable(QStringLiteral("hours %1, expected %2").arg(f.hours).arg(r.hours)));
        QVERIFY2(Near(f.failureHours, r.failureHours), qPrintable(QString::number(f.failureHours)));
        // A moment, not an amount, so it is compared without the tolerance. When several shifts
        // share the highest value, both calculations must pick the same one.
        QCOMPARE(f.twa8At, r.twaAt);
        // Equal sizes are required before the loop below uses one index for both lists.
        QCOMPARE(f.shifts.size(), r.shifts.size());
        for (std::size_t k = 0; k < r.shifts.size(); ++k) {
            const ShiftFigures& a = f.shifts[k];
            const reference::Shift& b = r.shifts[k];
            QCOMPARE(a.start, b.start);
            QCOMPARE(a.end, b.end);
            QVERIFY2(Near(a.twa8, b.twa8), qPrintable(QStringLiteral("twa8 %1, expected %2").arg(a.twa8).arg(b.twa8)));
            QVERIFY(Near(a.hours, b.hours));
            QVERIFY(Near(a.failureHours, b.failureHours));
            CompareOptional(a.measuredMean, b.measuredMean.value_or(kNone), "measured_mean");
            CompareOptional(a.stel15Max, b.stel.value_or(kNone), "shift stel15_max");
            CompareOptional(a.max, b.max.value_or(kNone), "shift max");
            QCOMPARE(a.readings, b.readings);
        }
    }
    // Compared first for the same reason as the shifts: the loop indexes both lists with e, so
    // their order must agree as well as their length.
    QCOMPARE(int(mine.episodes.size()), int(ref.episodes.size()));
    for (std::size_t e = 0; e < ref.episodes.size(); ++e) {
        const Episode& a = mine.episodes[e];
        const reference::Episode& b = ref.episodes[e];
        // An episode refers to its substance by index into mine.substances, while the reference
        // stores the name. Looking the name up also checks that the index points at the right
        // entry.
        QCOMPARE(mine.substances[std::size_t(a.substance)].rows.name, b.substance);
        QCOMPARE(int(a.level), b.level);
        QCOMPARE(a.start, b.start);
        QCOMPARE(a.end, b.end);
        QCOMPARE(a.duration, b.duration);
        QCOMPARE(a.peak, b.peak);
        QCOMPARE(int(a.rows.size()), b.readings);
    }
}

}  // namespace

// QTest runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot without that ending, which then runs once for each row. Q_OBJECT in
// a .cpp file is why the generated .moc file is included at the end.
class TestAnalysisFigures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void handMade_data();
    void handMade();
    void episodes_data();
    void episodes();
    void generatedWeek_data();
    void generatedWeek();
    void filters();
    void json();
    void randomSmallTables();
    void figureTexts_data();
    void figureTexts();
    void shiftPlans();
};

// Hundreds of small tables where the edge cases crowd: rows seconds or hours apart, of
// the same second, failures, periods and shifts cutting through holds.
void TestAnalysisFigures::randomSmallTables()
{
    // A fixed seed repeats the same tables on each run of one build. The distributions are left to
    // the standard library, so another toolchain may draw different tables from the same seed.
    std::mt19937 random(20261218);
    // Gives 0 to n - 1, so n must be at least 1. pick(2) used as a condition is true about half
    // the time.
    const auto pick = [&random](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    // Starting in the evening lets the longer tables run past midnight and into the next day.
    const Seconds base = SecondsOf({2024, 3, 1, 20, 0, 0});
    for (int table = 0; table < 300; ++table) {
        TableRows rows{HeaderRow()};
        Seconds t = base + pick(3600);
        const int count = 1 + pick(25);
        for (int i = 0; i < count; ++i) {
            const int gap = pick(10);
            // Of ten draws, two repeat the same second, four step up to 399 s, three up to 1499 s
            // and one up to 29999 s, about 8 h 20 min. The steps fall on both sides of the ten
            // minutes a reading can hold, and time never goes backwards within a table.
            t += gap < 2 ? 0 : gap < 6 ? pick(400) : gap < 9 ? pick(1500) : pick(30000);
            // One row in eight is a failure. The others carry 0 to 89.9 in tenths, and a quarter
            // of them a threshold mark drawn independently of the number, so a low value may be
            // marked and a high one not.
            const QString value = pick(8) == 0 ? QStringLiteral("Отказ")
                                               : QString::number(pick(900) / 10.0) + (pick(4) == 0 ? QStringLiteral(" (Порог 1)") : QString());
            // Both substances share one clock, so their rows interleave and one second can hold
            // rows of each.
            rows.push_back({FormatTableTime(t), value, pick(3) == 0 ? QStringLiteral("b") : QStringLiteral("a")});
        }
        RowFilter filter;
        if (pick(2))
            filter.from = base + pick(20000);
        // Counted from the lower bound when there is one, so the period never ends before it
        // begins. A draw of 0 makes both bounds the same second.
        if (pick(2))
            filter.to = filter.from.value_or(base) + pick(40000);
        ShiftPlan plan;
        // Quarter-hour steps: the start runs from 00:00 to 23:45 (95 quarters) and the length from
        // 15 minutes to 24 hours (96 quarters). The 1 + keeps out a shift of no length. In the
        // other half of the tables the default plan stays.
        if (pick(2))
            plan = {Seconds(pick(24 * 4)) * 15 * kMinute, Seconds(1 + pick(24 * 4)) * 15 * kMinute};
        CompareWithReference(rows, filter, plan);
        // A failed check inside CompareWithReference returns from that function only, so the loop
        // has to ask for the result itself. Without this, later tables would bury the first
        // failing one.
        if (QTest::currentTestFailed()) {
            qWarning("table %d, shifts %s", table, qPrintable(ShiftPlanText(plan)));
            // Printed with the separators that Table() reads, so the data rows can be turned into
            // a new handMade case.
            for (const TableRow& row : rows)
                qWarning("%s|%s|%s", qPrintable(row[0]), qPrintable(row[1]), qPrintable(row[2]));
            return;
        }
    }
}

void TestAnalysisFigures::figureTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("limit");  // NaN: none
    QTest::addColumn<QString>("text");
    const double none = kNone;
    QTest::newRow("hundredths") << 12.345 << none << "12.35";
    QTest::newRow("trailing zeros dropped") << 2.5 << none << "2.5";
    QTest::newRow("three digits below 1") << 0.00208 << none << "0.00208";
    QTest::newRow("over a small limit") << 0.00208 << 0.002 << "0.00208";
    // Rounded to hundredths this would read "50" and look equal to the limit, so more digits are
    // expected for a value above it.
    QTest::newRow("just over a limit") << 50.004 << 50.0 << "50.004";
    // Below the limit the ordinary rounding stands, even though the text then equals the limit.
    QTest::newRow("under a limit keeps its rounding") << 49.996 << 50.0 << "50";
    QTest::newRow("zero") << 0.0 << none << "0";
}

void TestAnalysisFigures::figureTexts()
{
    QFETCH(double, value);
    QFETCH(double, limit);
    QFETCH(QString, text);
    // The NaN of the data column is turned into an empty optional here; passed on as a number it
    // would be a limit that nothing compares with.
    const std::optional<double> limitOrNone = std::isnan(limit) ? std::nullopt : std::optional<double>(limit);
    QCOMPARE(FigureText(std::optional<double>(value), u'.', limitOrNone), text);
    // The decimal comma may change the separator and nothing else, so the expected text is derived
    // from the one with a point.
    QCOMPARE(FigureText(std::optional<double>(value), u',', limitOrNone), QString(text).replace(u'.', u','));
}

void TestAnalysisFigures::shiftPlans()
{
    // An end at or before the start falls on the next day: 22:00 to 6:30 lasts 8 h 30 min, and
    // 07:00 to 07:00 a full day, not zero. Seconds(0) is written out because all tuples in the
    // braced list must have one type.
    for (const auto& [text, shown, start, length] :
         {std::tuple{"08:00-20:00", "08:00-20:00", 8 * kHour, 12 * kHour},
          std::tuple{" 22:00 - 6:30 ", "22:00-06:30", 22 * kHour, 8 * kHour + 30 * kMinute},
          std::tuple{"00:00-24:00", "00:00-24:00", Seconds(0), kDay},
          std::tuple{"07:00-07:00", "07:00-07:00", 7 * kHour, kDay}}) {
        const std::optional<ShiftPlan> plan = ReadShiftPlan(QString::fromUtf8(text));
        QVERIFY2(plan, text);
        QCOMPARE(plan->start, start);
        QCOMPARE(plan->length, length);
        QCOMPARE(ShiftPlanText(*plan), QString::fromUtf8(shown));
    }
    // 24:00 is accepted above as an end but refused here as a start. The other texts lack minutes
    // or an end, go past 23 hours or 59 minutes, have a third part, or hold no numbers.
    for (const char* bad : {"", "8-20", "08:00", "25:00-06:00", "08:60-09:00", "24:00-08:00", "08:00-20:00-22:00", "a:b-c:d"})
        QVERIFY2(!ReadShiftPlan(QString::fromUtf8(bad)), bad);
    // A night shift belongs to the day it starts on; time between shifts to none.
    const ShiftPlan night = *ReadShiftPlan(u"22:00-06:00");
    // A whole number of days, so the hours added below read as times of day. 05:00 on the
    // following day must still find the shift begun at 22:00, and noon lies in the gap between
    // 06:00 and 22:00.
    const Seconds day = 20 * kDay;
    QCOMPARE(ShiftAt(night, day + 23 * kHour)->start, day + 22 * kHour);
    QCOMPARE(ShiftAt(night, day + kDay + 5 * kHour)->start, day + 22 * kHour);
    QVERIFY(!ShiftAt(night, day + 12 * kHour));
    QCOMPARE(NextShiftStart(night, day + 12 * kHour), day + 22 * kHour);
}

void TestAnalysisFigures::handMade_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("substance");
    QTest::addColumn<int>("readings");
    QTest::addColumn<int>("failures");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("stel");
    QTest::addColumn<double>("twa");
    QTest::addColumn<double>("hours");
    QTest::addColumn<int>("skipped");

    // Each reading holds at most ten minutes: 10 for 600 s, 20 for 600 s.
    QTest::newRow("gap") << "01.03.2024 10:00:00|10|толуол\n01.03.2024 10:30:00|20|толуол"
                         << "толуол" << 2 << 0 << 15.0 << 20.0 * 600 / 900 << 30.0 * 600 / 28800 << 1200.0 / 3600 << 0;
    // A failure ends the hold of the reading before it and holds nothing itself.
    QTest::newRow("failure in a run")
        << "01.03.2024 10:00:00|10 (Порог 1)|толуол\n01.03.2024 10:05:00|20 (Порог 1)|толуол\n"
           "01.03.2024 10:10:00|Отказ|толуол\n01.03.2024 10:15:00|30 (Порог 2)|толуол\n"
           "01.03.2024 10:20:00|40 (Порог 2)|толуол"
        << "толуол" << 4 << 1 << 25.0 << (30.0 * 300 + 40.0 * 600) / 900
        << (10.0 * 300 + 20 * 300 + 30 * 300 + 40 * 600) / 28800 << (300.0 * 3 + 600) / 3600 << 0;
    // The window reaches past the last reading: no data counts as 0, divided by 15 min.
    QTest::newRow("window past the last reading") << "01.03.2024 10:00:00|12|ацетон"
                                                  << "ацетон" << 1 << 0 << 12.0 << 8.0 << 0.25 << 600.0 / 3600 << 0;
    // 12.5 holds for the 300 s until the next reading and 7.5 for its full 600 s, so the 15-minute
    // figure is (3750 + 4500) / 900, about 9.17, while the plain mean of the readings is 10.
    QTest::newRow("both separators") << "01.03.2024 10:00:00|12,5|ацетон\n01.03.2024 10:05:00|7.5|ацетон"
                                     << "ацетон" << 2 << 0 << 10.0 << (12.5 * 300 + 7.5 * 600) / 900
                                     << (12.5 * 300 + 7.5 * 600) / 28800 << 900.0 / 3600 << 0;
    // The row later in the table holds; the earlier one of the same second none.
    QTest::newRow("same date-time keeps table order")
        << "01.03.2024 10:00:00|5|фенол\n01.03.2024 10:00:00|50|фенол\n01.03.2024 10:05:00|10|фенол"
        << "фенол" << 3 << 0 << 65.0 / 3 << (50.0 * 300 + 10 * 600) / 900 << (50.0 * 300 + 10 * 600) / 28800
        << 900.0 / 3600 << 0;
    // Sorting by time must keep the table order of equal seconds: 50 stands after 5, so 50 holds
    // the 300 s and the 15-minute figure is 21000 / 900, about 23.3. With the two swapped it would
    // be 7500 / 900, about 8.3.
    QTest::newRow("rows out of order")
        << "01.03.2024 10:05:00|10|фенол\n01.03.2024 10:00:00|5|фенол\n01.03.2024 10:00:00|50|фенол"
        << "фенол" << 3 << 0 << 65.0 / 3 << (50.0 * 300 + 10 * 600) / 900 << (50.0 * 300 + 10 * 600) / 28800
        << 900.0 / 3600 << 0;
    // A day of 31.02, a time of 24:00, the decoder's "00.00.2013", text in the
    // concentration, a mark without its number, an empty date: six rows left out; a
    // wholly blank row is no row at all.
    QTest::newRow("skipped rows")
        << "31.02.2024 10:00:00|5|толуол\n01.03.2024 24:00:00|5|толуол\n00.00.2013 00:00:00|1|толуол\n"
           "01.03.2024 10:00:00|abc|толуол\n01.03.2024 10:00:00| (Порог 1)|толуол\n|5|толуол\n||\n"
           "01.03.2024 10:00:00|6|толуол"
        << "толуол" << 1 << 0 << 6.0 << 4.0 << 6.0 * 600 / 28800 << 600.0 / 3600 << 6;
    // The substance is still listed. Its averages are absent rather than 0, but the hours are a
    // real 0.
    QTest::newRow("failures only") << "01.03.2024 10:00:00|Отказ|бензол\n01.03.2024 10:01:00|Отказ|бензол"
                                   << "бензол" << 0 << 2 << kNone << kNone << kNone << 0.0 << 0;
    // Eight hours of 10 every five minutes, then 100 for five minutes.
    QString shift;
    // 96 readings, from 06:00 to 13:55.
    for (int m = 0; m < 8 * 60; m += 5)
        shift += QStringLiteral("02.03.2024 %1:%2:00|10|бензин\n")
                     .arg(6 + m / 60, 2, 10, QLatin1Char('0'))
                     .arg(m % 60, 2, 10, QLatin1Char('0'));
    // The closing failure cuts the hold of 100 to 300 s; without it the reading would hold for 600
    // s and raise both averages.
    shift += QStringLiteral("02.03.2024 14:00:00|100|бензин\n02.03.2024 14:05:00|Отказ|бензин");
    // The eight-hour figure sums all 29100 s of exposure and divides by 28800 s: 318000 / 28800,
    // about 11.04. A sliding eight-hour window would reach only about 10.94, so this case tells
    // the two apart. The 15-minute figure does slide: (30000 + 6000) / 900 = 40.
    QTest::newRow("a shift") << shift << "бензин" << 97 << 1 << (96 * 10.0 + 100) / 97 << (100.0 * 300 + 10 * 600) / 900
                             << (10.0 * 28800 + 100 * 300) / 28800 << (96 * 300.0 + 300) / 3600 << 0;
}

void TestAnalysisFigures::handMade()
{
    QFETCH(QString, table);
    QFETCH(QString, substance);
    const TableRows rows = Table(table);
    const TableAnalysis result = AnalyseRows(rows, 1);
    QFETCH(int, skipped);
    QCOMPARE(result.skippedRows, skipped);
    // Found by name, so the cases do not depend on where the substance stands in the list. The
    // check after it keeps the end iterator from being dereferenced.
    const auto it = std::find_if(result.substances.begin(), result.substances.end(),
                                 [&](const SubstanceAnalysis& s) { return s.rows.name == substance; });
    QVERIFY(it != result.substances.end());
    const Figures& f = it->figures;
    QTEST(f.readings, "readings");
    QTEST(f.failures, "failures");
    QFETCH(double, mean);
    QFETCH(double, stel);
    QFETCH(double, twa);
    QFETCH(double, hours);
    // These columns may hold NaN for "none", which QTEST could not match against an optional, so
    // they go through CompareOptional.
    CompareOptional(f.mean, mean, "mean");
    CompareOptional(f.stel15Max, stel, "stel15_max");
    CompareOptional(f.twa8Max, twa, "twa8_max");
    QVERIFY2(Near(f.hours, hours), qPrintable(QString::number(f.hours)));
    // The reference agrees on every figure of the table.
    CompareWithReference(rows);
}

void TestAnalysisFigures::episodes_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("expected");  // "level start end peak readings"

    // The failure splits the marked rows into two runs. The second has marks 2 and 1 and counts as
    // level 2: a run takes the highest mark in it, not the last.
    QTest::newRow("run broken by a failure")
        << "01.03.2024 10:00:00|10 (Порог 1)|толуол\n01.03.2024 10:05:00|20 (Порог 1)|толуол\n"
           "01.03.2024 10:10:00|Отказ|толуол\n01.03.2024 10:15:00|30 (Порог 2)|толуол\n01.03.2024 10:20:00|25 (Порог "
           "1)|толуол"
        << QStringList{"1 10:00 10:05 20 2", "2 10:15 10:20 30 2"};
    QTest::newRow("unmarked reading ends a run") << "01.03.2024 10:00:00|30 (Порог 1)|толуол\n01.03.2024 "
                                                    "10:01:00|5|толуол\n01.03.2024 10:02:00|31 (Порог 1)|толуол"
                                                 << QStringList{"1 10:00 10:00 30 1", "1 10:02 10:02 31 1"};
    // Exactly 600 s apart, the largest gap that keeps a run together; the next case adds one
    // second and splits it.
    QTest::newRow("ten minutes apart still one run")
        << "01.03.2024 10:00:00|30 (Порог 1)|толуол\n01.03.2024 10:10:00|45 (Порог 2)|толуол"
        << QStringList{"2 10:00 10:10 45 2"};
    QTest::newRow("more than ten minutes apart")
        << "01.03.2024 10:00:00|30 (Порог 1)|толуол\n01.03.2024 10:10:01|45 (Порог 2)|толуол"
        << QStringList{"1 10:00 10:00 30 1", "2 10:10 10:10 45 1"};
    // Rows of another substance between them do not break a run.
    QTest::newRow("other substance between") << "01.03.2024 10:00:00|30 (Порог 1)|толуол\n01.03.2024 "
                                                "10:01:00|5|ацетон\n01.03.2024 10:02:00|32 (Порог 1)|толуол"
                                             << QStringList{"1 10:00 10:02 32 2"};
    QTest::newRow("none") << "01.03.2024 10:00:00|3|толуол" << QStringList{};
}

void TestAnalysisFigures::episodes()
{
    QFETCH(QString, table);
    QFETCH(QStringList, expected);
    const TableRows rows = Table(table);
    const TableAnalysis result = AnalyseRows(rows, 1);
    QStringList found;
    // In "DD.MM.YYYY HH:MM:SS" the five characters from position 11 are HH:MM. Seconds are cut
    // off, so an episode at 10:10:01 appears as 10:10 in the expected texts.
    for (const Episode& e : result.episodes)
        found << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(int(e.level))
                     .arg(FormatTableTime(e.start).mid(11, 5), FormatTableTime(e.end).mid(11, 5))
                     .arg(e.peak)
                     .arg(e.rows.size());
    QCOMPARE(found, expected);
    CompareWithReference(rows);
}

void TestAnalysisFigures::generatedWeek_data()
{
    // QTest checks the type of each value against its column when the row is added, hence the
    // unsigned 1u, 7u and 3u below.
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("days");
    QTest::newRow("a week, seed 1") << 1u << 100000 << 7;
    QTest::newRow("a week, seed 7") << 7u << 100000 << 7;
    QTest::newRow("a short table") << 3u << 300 << 0;
}

void TestAnalysisFigures::generatedWeek()
{
    QFETCH(quint32, seed);
    QFETCH(int, rows);
    QFETCH(int, days);
    MeasurementTableOptions options;
    options.rows = rows;
    options.days = days;
    options.seed = seed;
    const TableRows table = MakeMeasurementTable(options);
    // The table holds what the definitions must cope with.
    const TableAnalysis result = AnalyseRows(table, 1);
    // Guards the test itself: a generated table with no failures or no episodes would agree with
    // the reference while leaving those rules untried.
    int failures = 0, episodes = int(result.episodes.size());
    for (const SubstanceAnalysis& s : result.substances)
        failures += s.figures.failures;
    QVERIFY(failures > 0);
    QVERIFY(episodes > 0);
    CompareWithReference(table);

    // A period that begins and ends inside holds, and night shifts across midnight.
    RowFilter period;
    period.from = SecondsOf(*ReadTimeBound(u"2024-03-05 10:17:33", BoundEnd::Start));
    period.to = SecondsOf(*ReadTimeBound(u"2024-03-09 03:01:07", BoundEnd::End));
    CompareWithReference(table, period, *ReadShiftPlan(u"22:00-06:30"));

    // The same rows in a shuffled table: each substance's rows are put back in
    // date-time order, rows of the same second in their (new) table order.
    TableRows shuffled = table;
    // Starts after the header row, which must stay first. Taking the seed of the data row gives
    // the same shuffle on each run of one build.
    std::shuffle(shuffled.begin() + 1, shuffled.end(), std::mt19937(seed));
    CompareWithReference(shuffled);
}

void TestAnalysisFigures::filters()
{
    // The first four rows stand one second either side of the two midnights that bound 2 March, so
    // a bound off by a second changes the counts below.
    const TableRows rows =
        Table("01.03.2024 23:59:59|10|толуол\n02.03.2024 00:00:00|20|толуол\n02.03.2024 23:59:59|30|Толуол\n"
              "03.03.2024 00:00:00|40|толуол\n02.03.2024 12:00:00|5|ацетон\nbad|1|толуол");
    RowFilter day;
    day.from = SecondsOf(*ReadTimeBound(u"2024-03-02", BoundEnd::Start));
    // A date without a time, read as an end, takes in the whole day: 23:59:59 on 2 March is
    // counted and 00:00:00 on 3 March is not.
    day.to = SecondsOf(*ReadTimeBound(u"2024-03-02", BoundEnd::End));
    const TableAnalysis oneDay = AnalyseRows(rows, 1, day);
    QCOMPARE(int(oneDay.substances.size()), 3);  // "Толуол" is another name
    QCOMPARE(oneDay.skippedRows, 1);             // judged whatever the filter
    day.substance = QStringLiteral("ТОЛУОЛ");    // the filter ignores letter case
    const TableAnalysis toluene = AnalyseRows(rows, 1, day);
    // The filter matches both spellings but does not merge them: each keeps its own entry, with
    // one reading inside the day, 20 and 30.
    QCOMPARE(int(toluene.substances.size()), 2);
    int readings = 0;
    for (const SubstanceAnalysis& s : toluene.substances)
        readings += s.figures.readings;
    QCOMPARE(readings, 2);
}

void TestAnalysisFigures::json()
{
    const TableRows rows =
        Table("01.03.2024 10:00:00|10 (Порог 1)|толуол\n01.03.2024 10:05:00|\"20,5\" (Порог 2)|толуол\n"
              "01.03.2024 10:00:00|Отказ|бен\"зол\\\nbad|x|y");
    const TableAnalysis result = AnalyseRows(rows, 1);
    QJsonParseError error;
    // Reading the text back with Qt's parser checks the escaping too: the quote and the backslash
    // in the substance name would break the document if written raw.
    const QJsonDocument doc = QJsonDocument::fromJson(StatsJson(result), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject root = doc.object();
    // QJsonObject returns its keys in alphabetical order, so this list and those below are sorted
    // and say nothing about the order in which the text was written.
    QCOMPARE(root.keys(), (QStringList{"period", "skipped_rows", "substances"}));
    QCOMPARE(root.value("skipped_rows").toInt(), 2);  // the quoted number and the bad row
    const QJsonArray substances = root.value("substances").toArray();
    QCOMPARE(substances.size(), 2);
    const QStringList keys{"episodes",   "failure_hours", "failures",   "first",      "hours",    "last",
                           "limits",     "max",           "mean",       "min",        "name",     "readings",
                           "shifts",     "stel15_at",     "stel15_max", "threshold1", "threshold2", "twa8_at",
                           "twa8_max",   "unit"};
    // Comes first by name, although its row stands after those of the other substance in the
    // table.
    const QJsonObject failuresOnly = substances.at(0).toObject();
    QCOMPARE(failuresOnly.keys(), keys);
    QCOMPARE(failuresOnly.value("name").toString(), QStringLiteral("бен\"зол\\"));
    // value() gives Undefined for a key that is not there, and isNull() is false for that. Absent
    // figures must therefore be written as explicit nulls.
    for (const char* absent : {"min", "max", "mean", "first", "last", "stel15_max", "twa8_max", "stel15_at", "twa8_at", "unit"})
        QVERIFY2(failuresOnly.value(absent).isNull(), absent);
    // The default of -1 tells a written 0 from a null or a missing key, which would otherwise also
    // read as 0.
    QCOMPARE(failuresOnly.value("hours").toDouble(-1), 0.0);
    const QJsonObject toluene = substances.at(1).toObject();
    QCOMPARE(toluene.value("readings").toInt(), 1);
    QCOMPARE(toluene.value("first").toString(), QStringLiteral("2024-03-01T10:00:00"));
    QVERIFY(toluene.value("stel15_max").isDouble());
    // Only the first row counts as a reading, so 10 holds its full 600 s: 6000 / 900, about 6.67.
    QCOMPARE(toluene.value("stel15_max").toDouble(), 10.0 * 600 / 900);

    const QJsonObject episodes = QJsonDocument::fromJson(EpisodesJson(result)).object();
    QCOMPARE(episodes.value("episodes").toArray().size(), 1);
    const QJsonObject e = episodes.value("episodes").toArray().at(0).toObject();
    QCOMPARE(e.keys(), (QStringList{"duration", "end", "level", "peak", "readings", "start", "substance"}));
    // The row with the second-level mark was skipped for its quoted number, so it neither
    // lengthens the episode nor raises its level.
    QCOMPARE(e.value("level").toInt(), 1);
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestAnalysisFigures)
#include "test_analysis_figures.moc"
