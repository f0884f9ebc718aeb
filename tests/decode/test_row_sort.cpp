// The Sort command's order: date-time, then concentration, then substance, each read
// "automatically". Numbers are written with a comma and follow the system's separator.
#include "decode/ArchiveRecord.h"
#include "decode/RowSort.h"
#include "tests/support/RowTextOrder.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

namespace {
// Lets the cases be written with a comma and still hold on a system that uses a point: "12,5"
// becomes "12.5" there. The text is taken by value because replace() changes it in place.
QString P(QString text) { return text.replace(u',', SystemDecimalPoint()); }

// Cuts a flat list into rows of three cells: date-time, concentration, substance. Only the middle
// cell goes through P. Cells left over at the end are dropped, so 7 cells give 2 rows; keep the
// lists in a case to multiples of three.
TableRows Rows(const QStringList& cells)
{
    TableRows rows;
    for (qsizetype i = 0; i + 2 < cells.size(); i += 3)
        rows.push_back({cells[i], P(cells[i + 1]), cells[i + 2]});
    return rows;
}
}  // namespace

class TestRowSort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Where the date-times differ, the concentration serves as a label that tells which input row
    // ended up where. Input and expected lists must hold the same rows.
    void order_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("expected");

        // Sorted as text, 01.01.2016 would come first and 31.01.2015 last. By time the first of
        // these is the latest of all.
        QTest::newRow("dates, not texts") << QStringList{
            "01.02.2015 10:00:00", "1", "ацетон",
            "31.01.2015 23:59:59", "2", "ацетон",
            "01.01.2016 00:00:00", "3", "ацетон",
            "15.12.2014 08:00:00", "4", "ацетон",
        } << QStringList{
            "15.12.2014 08:00:00", "4", "ацетон",
            "31.01.2015 23:59:59", "2", "ацетон",
            "01.02.2015 10:00:00", "1", "ацетон",
            "01.01.2016 00:00:00", "3", "ацетон",
        };
        QTest::newRow("time of day within a date") << QStringList{
            "05.03.2015 14:07:45", "1", "a",
            "05.03.2015 09:30:05", "2", "a",
            "05.03.2015 14:07:44", "3", "a",
        } << QStringList{
            "05.03.2015 09:30:05", "2", "a",
            "05.03.2015 14:07:44", "3", "a",
            "05.03.2015 14:07:45", "1", "a",
        };
        // As text, "100" would come before "9". A value with a threshold note is placed by its
        // number, right after the bare 12,5 and before 100, and the notes then decide among
        // themselves. "Отказ" holds no number and goes behind all that do.
        QTest::newRow("equal dates: by concentration as numbers") << QStringList{
            "09.03.2015 14:07:45", "100", "толуол",
            "09.03.2015 14:07:45", "Отказ", "толуол",
            "09.03.2015 14:07:45", "12,5 (Порог 1)", "толуол",
            "09.03.2015 14:07:45", "9", "толуол",
            "09.03.2015 14:07:45", "12,5", "толуол",
            "09.03.2015 14:07:45", "12,5 (Порог 2)", "толуол",
        } << QStringList{
            "09.03.2015 14:07:45", "9", "толуол",
            "09.03.2015 14:07:45", "12,5", "толуол",
            "09.03.2015 14:07:45", "12,5 (Порог 1)", "толуол",
            "09.03.2015 14:07:45", "12,5 (Порог 2)", "толуол",
            "09.03.2015 14:07:45", "100", "толуол",
            "09.03.2015 14:07:45", "Отказ", "толуол",
        };
        // The этанол row has the largest concentration and the last name, yet it leads because its
        // date is earlier: a later key counts only when the ones before it are equal.
        QTest::newRow("equal dates and concentrations: by substance") << QStringList{
            "09.03.2015 14:07:45", "12,3", "толуол",
            "09.03.2015 14:07:45", "12,3", "бензин",
            "01.01.2015 00:00:00", "50", "этанол",
            "09.03.2015 14:07:45", "12,3", "ацетон",
        } << QStringList{
            "01.01.2015 00:00:00", "50", "этанол",
            "09.03.2015 14:07:45", "12,3", "ацетон",
            "09.03.2015 14:07:45", "12,3", "бензин",
            "09.03.2015 14:07:45", "12,3", "толуол",
        };
        // The table keeps dates of the exact two-digit shape packed and others as text:
        // both kinds take the same places.
        QTest::newRow("packed and written-out date-times together") << QStringList{
            "101.02.2013 00:00:00", "1", "a",
            "1.2.2013 03:04:06", "2", "a",
            "99.99.2012 99:99:99", "3", "a",
            "01.02.2013 03:04:05", "4", "a",
            "01.02.2013", "5", "a",
            "02.1.2013 00:00:00", "6", "a",
        } << QStringList{
            "99.99.2012 99:99:99", "3", "a",
            "02.1.2013 00:00:00", "6", "a",
            "01.02.2013", "5", "a",
            "01.02.2013 03:04:05", "4", "a",
            "1.2.2013 03:04:06", "2", "a",
            "101.02.2013 00:00:00", "1", "a",
        };
        // Such fields are compared as they stand, from the year down. Month 13 of 2014 follows
        // month 11 of the same year, and day 0 of month 0 in 2013 comes before both.
        QTest::newRow("values outside the calendar keep a place") << QStringList{
            "255.15.2028 63:63:63", "1", "x",
            "200.13.2014 40:11:10", "2", "x",
            "28.11.2014 09:30:05", "3", "x",
            "00.00.2013 00:00:00", "4", "x",
        } << QStringList{
            "00.00.2013 00:00:00", "4", "x",
            "28.11.2014 09:30:05", "3", "x",
            "200.13.2014 40:11:10", "2", "x",
            "255.15.2028 63:63:63", "1", "x",
        };
        // The kinds have a fixed order: date-times, numbers, other texts, and empty cells last.
        // Within the numbers -3 precedes 7, and within the texts Latin letters precede Cyrillic
        // ones.
        QTest::newRow("date-times, numbers, texts, empty") << QStringList{
            "", "1", "x",
            "Дата", "2", "x",
            "7", "3", "x",
            "05.01.2015 00:00:00", "4", "x",
            "-3", "5", "x",
            "abc", "6", "x",
        } << QStringList{
            "05.01.2015 00:00:00", "4", "x",
            "-3", "5", "x",
            "7", "3", "x",
            "abc", "6", "x",
            "Дата", "2", "x",
            "", "1", "x",
        };
        // The bare date has to fall between 23:59:59 of the day before and 00:00:01 of its own
        // day.
        QTest::newRow("a date alone is midnight") << QStringList{
            "05.01.2015 00:00:01", "1", "x",
            "05.01.2015", "2", "x",
            "04.01.2015 23:59:59", "3", "x",
        } << QStringList{
            "04.01.2015 23:59:59", "3", "x",
            "05.01.2015", "2", "x",
            "05.01.2015 00:00:01", "1", "x",
        };
        // Duplicates are not merged: three rows go in and three come out.
        QTest::newRow("equal rows keep their order") << QStringList{
            "05.01.2015 00:00:00", "1", "x",
            "05.01.2015 00:00:00", "1", "x",
            "01.01.2015 00:00:00", "1", "x",
        } << QStringList{
            "01.01.2015 00:00:00", "1", "x",
            "05.01.2015 00:00:00", "1", "x",
            "05.01.2015 00:00:00", "1", "x",
        };
        // The row that an empty table shows must pass through the sort unchanged.
        QTest::newRow("blank row alone") << QStringList{"", "", ""} << QStringList{"", "", ""};
    }
    // Both lists go through Rows(), so they carry the same decimal separator and the comparison
    // does not depend on the system's settings.
    void order()
    {
        QFETCH(QStringList, input);
        QFETCH(QStringList, expected);
        TableRows rows = Rows(input);
        SortTableRows(rows);
        QCOMPARE(rows, Rows(expected));
    }

    // The date cells are all "d", so the concentration decides. With a comma as separator "12,5"
    // is a number below 100, while "12.5" is mere text and goes last; with a point the two change
    // places. The separator is passed explicitly, so the system's own has no effect here.
    void separatorDecidesWhatIsANumber()
    {
        TableRows rows{{"d", "12.5", "x"}, {"d", "100", "x"}, {"d", "12,5", "x"}};
        // Each sort gets its own copy, so the second starts from the input order and not from the
        // result of the first.
        TableRows comma = rows;
        SortTableRows(comma, u',');
        QCOMPARE(comma, (TableRows{{"d", "12,5", "x"}, {"d", "100", "x"}, {"d", "12.5", "x"}}));
        TableRows point = rows;
        SortTableRows(point, u'.');
        QCOMPARE(point, (TableRows{{"d", "12.5", "x"}, {"d", "100", "x"}, {"d", "12,5", "x"}}));
    }

    void headerStaysWhenLeftOut()
    {
        TableRows table{{"Дата", "Концентрация", "Компонент"},
                        {"02.01.2015 00:00:00", "1", "x"},
                        {"01.01.2015 00:00:00", "2", "x"}};
        // The span is a view into the table, so the rows are sorted in place and index 0 is out of
        // reach. Sorted along with the rest, the header would land at the end, since a text such
        // as "Дата" goes behind date-times.
        SortTableRows(std::span(table).subspan(1));
        QCOMPARE(table[0], (TableRow{"Дата", "Концентрация", "Компонент"}));
        QCOMPARE(table[1][0], QStringLiteral("01.01.2015 00:00:00"));
        QCOMPARE(table[2][0], QStringLiteral("02.01.2015 00:00:00"));
    }

    void manyRowsAgreeWithCalendarOrder()
    {
        // Against an independent reading of the texts (QDateTime, QLocale) on many rows
        // that share dates often, so the tie-breaks are exercised too.
        QRandomGenerator random(20150309);
        TableRows rows;
        const QStringList names{"ацетон", "бензин", "толуол", "этанол"};
        for (int i = 0; i < 5000; ++i) {
            // 40 weeks times 3 hours allow at most 120 different date-times, so 5000 rows average
            // over 40 for each. Ties on the date are therefore certain, and the concentration has
            // to settle them.
            const QDateTime t = QDateTime(QDate(2014, 1, 1), QTime(0, 0))
                                    .addSecs(random.bounded(40) * 86400 * 7 + random.bounded(3) * 3600);
            rows.push_back(
                {t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                 P(QString::number(random.bounded(50)) + (random.bounded(2) ? QStringLiteral(",5") : QString())),
                 names[random.bounded(int(names.size()))]});
        }
        // The unsorted rows are kept for the check that none was lost.
        TableRows sorted = rows;
        SortTableRows(sorted);
        TableRows a = rows, b = sorted;
        // Both copies are put into one common order, so they match only if the sort kept each row
        // with its own three cells, and neither dropped nor doubled any.
        std::sort(a.begin(), a.end(), RowTextsBefore);
        std::sort(b.begin(), b.end(), RowTextsBefore);
        QCOMPARE(a, b);  // the same rows, whole
        const QLocale locale = QLocale::system();
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            const auto key = [&](const TableRow& r) {
                return std::tuple(QDateTime::fromString(r[0], QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                                  locale.toDouble(r[1]), r[2]);
            };
            // Only a row that is smaller than the one before it fails; equal neighbours are
            // allowed. The message gives the index of the later row.
            QVERIFY2(!(key(sorted[i]) < key(sorted[i - 1])), qPrintable(QString::number(i)));
        }
    }
};

// Sorting needs no windows, so the test runs without a display.
QTEST_GUILESS_MAIN(TestRowSort)
#include "test_row_sort.moc"
