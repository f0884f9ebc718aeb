// Every way a date-time text is read: the table's exact shape, the looser readings some
// readers need on purpose, and the bounds of a period typed on any command line. One
// table, so that what each reading takes and refuses stands side by side.
#include "common/Blanks.h"
#include "common/DateTimeText.h"

#include <QTest>

namespace {

// The fields as written, "YYYY-MM-DD hh:mm:ss" (a field of three digits shows all three).
QString FieldsText(const DateTimeFields& f)
{
    // The widths are minimums: short fields are padded, so "5.3.2015 9:0:7" shows as "2015-03-05
    // 09:00:07" and the year 15 as "0015", and longer ones are not cut.
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
}

// Gives the address of the shared constant itself, which texts() later compares to learn which
// shape it has. A new reading needs a branch here: a name not found gives null, and texts() takes
// its row for a bound of a period.
const DateTimeReading* ReadingNamed(const QString& name)
{
    if (name == QLatin1String("table"))
        return &kTableShape;
    if (name == QLatin1String("table in blanks"))
        return &kTableShapeInBlanks;
    if (name == QLatin1String("instrument"))
        return &kInstrumentText;
    if (name == QLatin1String("sortable"))
        return &kSortableText;
    return nullptr;
}

}  // namespace

// texts() checks what is taken and refused and that the conversions undo one another. An error
// made alike in both directions would slip through that, so knownInstants() holds the conversions
// to fixed numbers.
class TestDateTimeText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void texts_data();
    void texts();
    void knownInstants_data();
    void knownInstants();
};

// The first word of a row's name tells who reads so, not the reading: "analysis" rows use "table
// in blanks", "history" rows "instrument" and "sort" rows "sortable". For a refused text the
// calendar column is not looked at.
void TestDateTimeText::texts_data()
{
    // reading: a DateTimeReading by name, or "from"/"to" for ReadTimeBound.
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fields");  // empty: refused
    QTest::addColumn<bool>("calendar");   // the fields name a real date and time of day
    // clang-format off
    // The table's exact shape: the row's packing, the records-and-span line.
    QTest::newRow("table: plain") << "table" << "28.11.2014 09:30:05" << "2014-11-28 09:30:05" << true;
    QTest::newRow("table: leap day") << "table" << "29.02.2024 00:00:00" << "2024-02-29 00:00:00" << true;
    QTest::newRow("table: end of a century") << "table" << "31.12.2099 23:59:59" << "2099-12-31 23:59:59" << true;
    // Shape and calendar are separate questions: the fields are read as written, and the date is
    // found impossible afterwards.
    QTest::newRow("table: no leap day") << "table" << "29.02.2023 00:00:00" << "2023-02-29 00:00:00" << false;
    QTest::newRow("table: 31 April") << "table" << "31.04.2024 10:00:00" << "2024-04-31 10:00:00" << false;
    QTest::newRow("table: month 13") << "table" << "01.13.2024 10:00:00" << "2024-13-01 10:00:00" << false;
    QTest::newRow("table: hour 24") << "table" << "01.01.2024 24:00:00" << "2024-01-01 24:00:00" << false;
    QTest::newRow("table: decoder's zero date") << "table" << "00.00.2013 00:00:00" << "2013-00-00 00:00:00" << false;
    QTest::newRow("table: blanks around") << "table" << " 09.03.2015 14:07:45" << "" << false;
    // The table wants exactly two digits here; the instrument reading below takes this same text.
    QTest::newRow("table: three-digit day") << "table" << "200.15.2028 63:63:63" << "" << false;
    QTest::newRow("table: one-digit fields") << "table" << "1.3.2015 9:05:07" << "" << false;
    QTest::newRow("table: date alone") << "table" << "01.01.2024" << "" << false;
    QTest::newRow("table: ISO T") << "table" << "01.03.2024T10:20:30" << "" << false;
    QTest::newRow("table: two blanks") << "table" << "01.03.2024  10:20:30" << "" << false;
    QTest::newRow("table: trailing text") << "table" << "01.03.2024 10:20:30x" << "" << false;
    QTest::newRow("table: slashes") << "table" << "01/02/2013 03:04:05" << "" << false;
    QTest::newRow("table: empty") << "table" << "" << "" << false;
    // The analysis' readings: the same shape, blanks and tabs around allowed.
    QTest::newRow("analysis: blanks around") << "table in blanks" << "  09.03.2015 14:07:45 " << "2015-03-09 14:07:45" << true;
    QTest::newRow("analysis: tabs around") << "table in blanks" << "\t01.03.2024 10:20:30\t" << "2024-03-01 10:20:30" << true;
    QTest::newRow("analysis: off the calendar") << "table in blanks" << " 30.02.2024 10:20:30" << "2024-02-30 10:20:30" << false;
    QTest::newRow("analysis: one-digit day") << "table in blanks" << "1.03.2024 10:20:30" << "" << false;
    // Blanks are forgiven at the ends, not between the fields.
    QTest::newRow("analysis: blank inside") << "table in blanks" << "01.03.2024 10:20: 30" << "" << false;
    // The history's records: what the instrument's clock writes, on the calendar or not.
    QTest::newRow("history: table shape") << "instrument" << "01.03.2015 10:20:30" << "2015-03-01 10:20:30" << true;
    QTest::newRow("history: day 45") << "instrument" << "45.03.2015 00:00:00" << "2015-03-45 00:00:00" << false;
    QTest::newRow("history: decoder's widest") << "instrument" << "200.15.2028 63:63:63" << "2028-15-200 63:63:63" << false;
    QTest::newRow("history: one-digit fields") << "instrument" << "5.3.2015 9:0:7" << "2015-03-05 09:00:07" << true;
    // Three digits are the most a day may have in this reading.
    QTest::newRow("history: four-digit day") << "instrument" << "1234.01.2024 10:00:00" << "" << false;
    QTest::newRow("history: two-digit year") << "instrument" << "01.03.15 10:00:00" << "" << false;
    QTest::newRow("history: date alone") << "instrument" << "01.03.2015" << "" << false;
    QTest::newRow("history: blanks around") << "instrument" << " 01.03.2015 10:20:30" << "" << false;
    QTest::newRow("history: hour 63") << "instrument" << "28.02.2015 63:00:00" << "2015-02-28 63:00:00" << false;
    // Sort: a date alone (midnight) and a year of fewer digits are times as well.
    QTest::newRow("sort: date alone") << "sortable" << "01.01.2024" << "2024-01-01 00:00:00" << true;
    // No century is added: 15 stays the year 15.
    QTest::newRow("sort: short year") << "sortable" << "1.2.15 3:4:5" << "0015-02-01 03:04:05" << true;
    QTest::newRow("sort: day 200") << "sortable" << "200.15.2028" << "2028-15-200 00:00:00" << false;
    QTest::newRow("sort: five-digit year") << "sortable" << "01.01.20245" << "" << false;
    // A blank after the date promises a time, so the text is refused when none follows.
    QTest::newRow("sort: date and a blank") << "sortable" << "01.01.2024 " << "" << false;
    QTest::newRow("sort: hours and minutes only") << "sortable" << "01.01.2024 10:20" << "" << false;
    QTest::newRow("sort: a number") << "sortable" << "12,5" << "" << false;
    // Bounds of a period: --from/--to of stats, episodes, report and history export.
    QTest::newRow("bound: date as --from") << "from" << "2024-03-01" << "2024-03-01 00:00:00" << true;
    // What is left out is filled with its largest value for --to and with zero for --from, so that
    // both ends of a period are included: a date alone runs to 23:59:59, a minute to its second
    // 59.
    QTest::newRow("bound: date as --to is the whole day") << "to" << "2024-03-01" << "2024-03-01 23:59:59" << true;
    QTest::newRow("bound: minute as --from") << "from" << "2024-03-01 10:30" << "2024-03-01 10:30:00" << true;
    QTest::newRow("bound: minute as --to is the whole minute") << "to" << "2024-03-01 10:30" << "2024-03-01 10:30:59" << true;
    QTest::newRow("bound: seconds as --to") << "to" << "2024-03-01 10:30:15" << "2024-03-01 10:30:15" << true;
    QTest::newRow("bound: ISO T") << "from" << "2024-03-01T10:30:15" << "2024-03-01 10:30:15" << true;
    QTest::newRow("bound: table form") << "from" << "01.03.2024 10:30:15" << "2024-03-01 10:30:15" << true;
    QTest::newRow("bound: table date as --to") << "to" << "01.03.2024" << "2024-03-01 23:59:59" << true;
    QTest::newRow("bound: one-digit ISO date") << "from" << "2024-3-1" << "2024-03-01 00:00:00" << true;
    QTest::newRow("bound: one-digit dotted date and time") << "to" << "1.3.2024 9:05" << "2024-03-01 09:05:59" << true;
    QTest::newRow("bound: one-digit dotted date as --to") << "to" << "1.3.2015" << "2015-03-01 23:59:59" << true;
    QTest::newRow("bound: dotted date with T") << "from" << "01.03.2024T10:00" << "2024-03-01 10:00:00" << true;
    QTest::newRow("bound: several blanks") << "from" << "2024-03-01   10:30" << "2024-03-01 10:30:00" << true;
    QTest::newRow("bound: white space around") << "to" << " \t2024-03-01\n" << "2024-03-01 23:59:59" << true;
    // Unlike the readings above, a bound off the calendar is refused outright and gives no fields.
    QTest::newRow("bound: 30 February") << "from" << "2024-02-30" << "" << false;
    QTest::newRow("bound: day 45") << "from" << "2015-03-45" << "" << false;
    QTest::newRow("bound: 29 February of a common year") << "from" << "2015-02-29" << "" << false;
    QTest::newRow("bound: hour 24") << "from" << "2015-03-01 24:00:00" << "" << false;
    QTest::newRow("bound: second 60") << "to" << "2015-03-01 10:30:60" << "" << false;
    QTest::newRow("bound: words") << "from" << "yesterday" << "" << false;
    QTest::newRow("bound: trailing text") << "from" << "2024-03-01 10:30:15x" << "" << false;
    QTest::newRow("bound: hour alone") << "from" << "2024-03-01 10" << "" << false;
    QTest::newRow("bound: T and nothing") << "from" << "2024-03-01T" << "" << false;
    // The T has to follow the date directly, though blanks alone may be several.
    QTest::newRow("bound: T after blanks") << "from" << "2024-03-01 T10:00" << "" << false;
    QTest::newRow("bound: two-digit year") << "from" << "24-03-01" << "" << false;
    // A bound's month, day and hour have one or two digits, its year four.
    QTest::newRow("bound: three-digit month") << "from" << "2024-003-01" << "" << false;
    QTest::newRow("bound: dotted two-digit year") << "from" << "01.03.24" << "" << false;
    QTest::newRow("bound: three-digit hour") << "from" << "2024-03-01 010:30" << "" << false;
    QTest::newRow("bound: empty") << "from" << "" << "" << false;
    // clang-format on
}

// Reads the text, compares the fields, then the calendar, and for a real date goes through each
// conversion and back. Each stage relies on the one before, hence the early returns.
void TestDateTimeText::texts()
{
    QFETCH(QString, reading);
    QFETCH(QString, text);
    QFETCH(QString, fields);
    QFETCH(bool, calendar);

    const DateTimeReading* named = ReadingNamed(reading);
    // A null reading means the row is a bound; "to" asks for the end of the period and any other
    // name for its start.
    const std::optional<DateTimeFields> got = named
        ? ReadDateTimeText(text, *named)
        : ReadTimeBound(text, reading == QLatin1String("to") ? BoundEnd::End : BoundEnd::Start);
    // A refused text becomes a null QString, which compares equal to the empty one in the table.
    QCOMPARE(got ? FieldsText(*got) : QString(), fields);
    if (!got)
        return;
    QCOMPARE(IsOnCalendar(*got), calendar);
    // ReadCalendarTime joins both questions: for 31 April it must give nothing, although
    // ReadDateTimeText gives fields. Bounds have no DateTimeReading to pass to it.
    if (named)
        QCOMPARE(ReadCalendarTime(text, *named).has_value(), calendar);
    // Fields off the calendar name no instant, so there is nothing to convert.
    if (!calendar)
        return;

    // Seconds, the history's key and the texts written all give the same fields back.
    const Seconds t = SecondsOf(*got);
    QCOMPARE(FieldsText(FieldsOf(t)), fields);
    QCOMPARE(FieldsText(FieldsOfCalendarKey(CalendarKeyOf(*got))), fields);
    QCOMPARE(FormatIsoTime(t), QString(fields).replace(u' ', u'T'));
    // Compared as an optional, so that a missing value fails the test instead of being
    // dereferenced.
    if (named)
        QCOMPARE(ReadCalendarTime(text, *named), std::optional<Seconds>(t));
    // Just these two shapes fix the number of digits, so that writing gives back the text read.
    // The instrument's "5.3.2015 9:0:7" would come back as "05.03.2015 09:00:07".
    if (named == &kTableShape || named == &kTableShapeInBlanks)
        QCOMPARE(FormatTableTime(t), TrimBlanks(text).toString());
}

void TestDateTimeText::knownInstants_data()
{
    QTest::addColumn<QString>("table");
    // Counted from 1970 with no time zone applied, negative before it.
    QTest::addColumn<qint64>("seconds");
    // The date and time as decimal digits, year first, so that keys sort by time: 29.02.2024
    // 12:00:00 is 20240229120000.
    QTest::addColumn<qint64>("key");
    QTest::newRow("the epoch") << "01.01.1970 00:00:00" << 0LL << 19700101000000LL;
    // Needs rounding down: -1 / 86400 is 0 in C++, which would land on 1 January, while the right
    // split is day -1 and second 86399, or 23:59:59.
    QTest::newRow("a second before it") << "31.12.1969 23:59:59" << -1LL << 19691231235959LL;
    // 2000 divides by 400 and so has a 29 February: 10957 days to its start plus 31 and 29 make
    // 11017, times 86400 is 951868800.
    QTest::newRow("after a leap day of a 400th year") << "01.03.2000 00:00:00" << 951868800LL << 20000301000000LL;
    QTest::newRow("a leap day") << "29.02.2024 12:00:00" << 1709208000LL << 20240229120000LL;
    // The key has 11 digits, as the year 1 brings no leading zeros; written with them, the literal
    // would be octal.
    QTest::newRow("the first day") << "01.01.0001 00:00:00" << -62135596800LL << 10101000000LL;
}

void TestDateTimeText::knownInstants()
{
    QFETCH(QString, table);
    QFETCH(qint64, seconds);
    QFETCH(qint64, key);
    // No reading is passed, so this also checks that the default takes the table's form.
    const std::optional<DateTimeFields> f = ReadDateTimeText(table);
    QVERIFY(f);
    QCOMPARE(SecondsOf(*f), seconds);
    QCOMPARE(CalendarKeyOf(*f), key);
    // Goes back from the seconds; the next line formats the fields just read, without passing
    // through seconds.
    QCOMPARE(FormatTableTime(seconds), table);
    QCOMPARE(FormatTableDateTime(*f), table);
}

// Creates no application object: the tests call plain functions on texts and numbers and need no
// event loop.
QTEST_APPLESS_MAIN(TestDateTimeText)
#include "test_date_time_text.moc"
