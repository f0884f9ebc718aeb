// The chart pass's rule from table rows to points: gaps, marks, either decimal
// separator, and the end at a text that does not read as a number.
#include "chart/ChartPoints.h"
#include "common/DecimalNumber.h"

#include <QRandomGenerator>
#include <QTest>

// Feeds small tables of text to the point builder and compares the points, labels and end flag
// that come back. The first test runs hand-written cases; the next two hold a faster or different
// route against a reference, random plain numbers against ReadDecimalNumber and
// BuildChartPointLists against BuildChartPoints. The last one exercises the label container by
// itself. The tests share no state, and the random input has a fixed seed, so a failure repeats on
// the next run.
class TestChartPoints : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The chart reads a number with either decimal separator, so a file moved between
    // machines whose separators differ plots the same.
    void points_data()
    {
        QTest::addColumn<QStringList>("concentrations");
        // The x before the colon is the one-based row number, so a row without a point leaves a
        // hole in the numbering instead of moving later points left.
        QTest::addColumn<QStringList>("expected");  // "x:y"
        QTest::addColumn<bool>("reachedEnd");

        QTest::newRow("k records, last included")
            << QStringList{"1", "2,5", "6553,5"} << QStringList{"1:1", "2:2.5", "3:6553.5"} << true;
        QTest::newRow("marks cut off") << QStringList{"123,4 (Порог 2)", "12,3 (Порог 1)", "6553,5"}
                                       << QStringList{"1:123.4", "2:12.3", "3:6553.5"} << true;
        QTest::newRow("marks with a point")
            << QStringList{"123.4 (Порог 2)", "12.3 (Порог 1)"} << QStringList{"1:123.4", "2:12.3"} << true;
        // Rows 2 and 4 give no point, yet row 3 keeps x 3. A failure in the last row still counts
        // as reaching the end.
        QTest::newRow("failure leaves a gap")
            << QStringList{"1", "Отказ", "3", "Отказ"} << QStringList{"1:1", "3:3"} << true;
        QTest::newRow("failure with a mark leaves a gap")
            << QStringList{"Отказ (Порог 1)", "2"} << QStringList{"2:2"} << true;
        // An empty text is a gap like a failure, not a text that stops the pass, so reachedEnd
        // stays true even when no point comes out.
        QTest::newRow("blank table") << QStringList{""} << QStringList{} << true;
        QTest::newRow("no rows") << QStringList{} << QStringList{} << true;
        QTest::newRow("blank row among records") << QStringList{"1", "", "3"} << QStringList{"1:1", "3:3"} << true;
        // Points found before the bad text are kept and the rows after it are dropped, so the
        // readable 3 in the last row gives nothing.
        QTest::newRow("non-number ends the pass") << QStringList{"1", "abc", "3"} << QStringList{"1:1"} << false;
        QTest::newRow("a point among commas")
            << QStringList{"5", "12.5", "3"} << QStringList{"1:5", "2:12.5", "3:3"} << true;
        QTest::newRow("a comma with a mark") << QStringList{"12,5 (Порог 1)"} << QStringList{"1:12.5"} << true;
        QTest::newRow("both separators in one table")
            << QStringList{"1,5", "2.5"} << QStringList{"1:1.5", "2:2.5"} << true;
        // Either separator is accepted, but not both in one number, so neither can pass for a
        // thousands separator.
        QTest::newRow("a point and a comma in one number") << QStringList{"1.234,5"} << QStringList{} << false;
        QTest::newRow("both marks, threshold 2 first")
            << QStringList{"12,5 (Порог 2) (Порог 1)"} << QStringList{"1:12.5"} << true;
        QTest::newRow("both marks, threshold 1 first")
            << QStringList{"12,5 (Порог 1) (Порог 2)"} << QStringList{"1:12.5"} << true;
        // A mark is recognised by its parenthesis. Without one the words stay in the text, which
        // then does not read as a number and ends the pass after the 7.
        QTest::newRow("mark without parenthesis") << QStringList{"7", "12,5 Порог 1"} << QStringList{"1:7"} << false;
        QTest::newRow("threshold 2 without parenthesis") << QStringList{"12,5 Порог 2"} << QStringList{} << false;
        // A mark with no number before it ends the pass, unlike the blank row above, which is a
        // gap.
        QTest::newRow("mark alone") << QStringList{"(Порог 1)"} << QStringList{} << false;
        // The expected y is 12, not 12.5: without a blank before the parenthesis, the character
        // next to it goes with the mark, and the remaining "12," reads as 12.
        QTest::newRow("mark right after the number") << QStringList{"12,5(Порог 1)"} << QStringList{"1:12"} << true;
        QTest::newRow("spaces around") << QStringList{" 12,5 "} << QStringList{"1:12.5"} << true;
        QTest::newRow("negative") << QStringList{"-3"} << QStringList{"1:-3"} << true;
        QTest::newRow("exponent") << QStringList{"1,5E3"} << QStringList{"1:1500"} << true;
        QTest::newRow("digit grouping is no number") << QStringList{"1 234,5"} << QStringList{} << false;
        QTest::newRow("two separators") << QStringList{"1,2,3"} << QStringList{} << false;
        QTest::newRow("separator alone") << QStringList{","} << QStringList{} << false;
        // Many number parsers accept this word as infinity; here it must end the pass like other
        // text.
        QTest::newRow("infinity spelled out") << QStringList{"inf"} << QStringList{} << false;
        QTest::newRow("header text") << QStringList{"Концентрация"} << QStringList{} << false;
    }
    void points()
    {
        QFETCH(QStringList, concentrations);
        QFETCH(QStringList, expected);
        QFETCH(bool, reachedEnd);
        std::vector<ChartRow> rows;
        // The label carries the same one-based number as the expected x, which lets the loop below
        // match a point with its row.
        for (qsizetype i = 0; i < concentrations.size(); ++i)
            rows.push_back({QStringLiteral("date %1").arg(i + 1), concentrations[i]});
        const ChartPointsResult result = BuildChartPoints(rows);
        QStringList got;
        for (const ChartPoint& p : result.points) {
            // A double is written with up to six significant digits here, so expected values must
            // fit in that: 6553.5 does.
            got.append(QStringLiteral("%1:%2").arg(p.x).arg(p.y));
            // After a gap the label must still come from the point's own row: x 3 goes with "date
            // 3", even when it is the second point.
            QCOMPARE(p.label, QStringLiteral("date %1").arg(p.x));
        }
        QCOMPARE(got, expected);
        QCOMPARE(result.reachedEnd, reachedEnd);
    }

    // Plain numbers are read by a quick path of their own: it must give exactly what
    // the general reader gives, for every length and both separators.
    void quickNumbersReadExactly()
    {
        QRandomGenerator random(3);
        std::vector<ChartRow> rows;
        for (int i = 0; i < 200000; ++i) {
            // Lengths run from 1 to 18 digits. Beyond about 16 digits a double can no longer hold
            // every integer, so the longer texts also test rounding.
            const int digits = 1 + random.bounded(18);
            QString text;
            for (int d = 0; d < digits; ++d)
                text += QChar(u'0' + random.bounded(10));
            if (random.bounded(4) != 0) {
                // The position runs from 1 to the text's length, so a digit comes first, and the
                // separator may stand last, as in "12,".
                const int at = 1 + random.bounded(text.size());
                text.insert(at, random.bounded(2) ? u',' : u'.');
            }
            rows.push_back({QString(), text});
        }
        const ChartPointsResult result = BuildChartPoints(rows);
        QVERIFY(result.reachedEnd);
        // No text here is a gap, so point i belongs to row i. The equal sizes also keep the
        // indexing below in bounds.
        QCOMPARE(result.points.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::optional<double> expected = ReadDecimalNumber(rows[i].concentration);
            QVERIFY(expected.has_value());
            // Compared with != because QCOMPARE on doubles allows a small difference, which would
            // hide an error in the last bit. The 17 digits in the message are enough to tell two
            // different doubles apart.
            if (result.points[i].y != *expected)
                QFAIL(qPrintable(QStringLiteral("%1 read as %2, not %3")
                                     .arg(rows[i].concentration)
                                     .arg(result.points[i].y, 0, 'g', 17)
                                     .arg(*expected, 0, 'g', 17)));
        }
    }

    // The table's own rows give the points the copied rows give, the header row left out.
    void tableRowsGiveTheSamePoints()
    {
        // Both routes should give points at x 1, 3 and 5 and stop at "abc", leaving out the final
        // 7.
        const QStringList concentrations{"1", "Отказ", "2,5 (Порог 1)", "", "6553.5", "abc", "7"};
        std::vector<ChartRow> rows;
        // The table starts with its header row. Were it counted, its text would end the pass at
        // once, as the "header text" case above shows.
        TableRows table{{QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")}};
        for (qsizetype i = 0; i < concentrations.size(); ++i) {
            // Labels of the table's own date-time shape and others.
            const QString date = i % 2 ? QStringLiteral("0%1.02.2013 03:04:05").arg(i) : QStringLiteral("d%1").arg(i);
            rows.push_back({date, concentrations[i]});
            table.push_back({date, concentrations[i], QStringLiteral("x")});
        }
        const ChartPointsResult a = BuildChartPoints(rows);
        const ChartPointListsResult b = BuildChartPointLists(table);
        QCOMPARE(b.reachedEnd, a.reachedEnd);
        QCOMPARE(b.lists.xy.size(), qsizetype(a.points.size()));
        QCOMPARE(b.lists.labels.size(), b.lists.xy.size());
        for (std::size_t i = 0; i < a.points.size(); ++i) {
            QCOMPARE(b.lists.xy[qsizetype(i)], QPointF(a.points[i].x, a.points[i].y));
            QCOMPARE(b.lists.labels[qsizetype(i)], a.points[i].label);
        }
    }

    // The chart's labels read back as given, whatever their shape, through a swap.
    void labelsReadBackAsGiven()
    {
        // The mix covers full date-times, a short date, plain words and an empty text, since a
        // label must come back character for character whichever way it is stored.
        const QStringList texts{"01.02.2013 03:04:05", "Дата", "", "1.2.2013", "31.12.2028 23:59:59", "x"};
        PointLabels labels;
        for (const QString& text : texts)
            labels.append(text);
        // The label is taken from the row's first cell. A short date must survive unchanged, and a
        // default row must add an empty label so that later indexes still match.
        labels.AppendDateTimeOf(TableRow(QStringLiteral("09.03.2015 14:07:45"), {}, {}));
        labels.AppendDateTimeOf(TableRow(QStringLiteral("9.3.2015"), {}, {}));
        labels.AppendDateTimeOf(TableRow());
        const QStringList expected = texts + QStringList{"09.03.2015 14:07:45", "9.3.2015", ""};
        PointLabels taken;
        taken.swap(labels);
        QVERIFY(labels.isEmpty());
        QCOMPARE(taken.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(taken.at(i), expected[i]);
        // Reading one past the end through value gives an empty string.
        QCOMPARE(taken.value(expected.size()), QString());
        // After clear the next label must land at index 0 again, with nothing left from the
        // earlier ones.
        taken.clear();
        taken.append(QStringLiteral("y"));
        QCOMPARE(taken.at(0), QStringLiteral("y"));
    }
};

QTEST_GUILESS_MAIN(TestChartPoints)
#include "test_chart_points.moc"
