// Finding texts in the table, and the colour that marks a cell.
#include "app/CellColor.h"
#include "app/TableSearch.h"

#include <QTest>

// Runs two functions on fixed texts, without a window: FindCell, which looks for a text from a
// given cell in either direction, and MarkColorFor, which picks a colour from a cell's text alone.
// Both tests take their cases from the _data method beside them. Positions are table rows and
// columns, with the headings in row 0.
class TestTableSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void find_data()
    {
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<int>("fromColumn");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // The word stands in column 2 of rows 2 and 4; a start of -1, -1 means no current cell.
        QTest::newRow("first from nowhere") << -1 << -1 << "толуол" << true << false << 2 << 2;
        QTest::newRow("next after first") << 2 << 2 << "толуол" << true << false << 4 << 2;
        QTest::newRow("wraps to the top") << 4 << 2 << "толуол" << true << false << 2 << 2;
        QTest::newRow("previous") << 4 << 2 << "толуол" << false << false << 2 << 2;
        // Nothing matches before the first record's first cell, so the search goes round to the
        // end and finds row 4.
        QTest::newRow("previous wraps") << 1 << 0 << "толуол" << false << false << 4 << 2;
        QTest::newRow("any case") << -1 << -1 << "ОТКАЗ" << true << false << 3 << 1;
        // The cell holds «Отказ», so exact case finds nothing, and that is reported as -1, -1.
        QTest::newRow("match case misses") << -1 << -1 << "ОТКАЗ" << true << true << -1 << -1;
        QTest::newRow("header never found") << -1 << -1 << "Дата" << true << false << -1 << -1;
        QTest::newRow("nothing") << -1 << -1 << "нефть" << true << false << -1 << -1;
    }
    void find()
    {
        QFETCH(int, fromRow);
        QFETCH(int, fromColumn);
        QFETCH(QString, text);
        QFETCH(bool, forward);
        QFETCH(bool, matchCase);
        QFETCH(int, row);
        QFETCH(int, column);
        const TableRows rows = {
            {"Дата", "Концентрация", "Компонент"},
            {"01.01.2015 10:00:00", "1,5", "ацетон"},
            {"01.01.2015 10:01:00", "2 (Порог 1)", "толуол"},
            {"01.01.2015 10:02:00", "Отказ", "ацетон"},
            {"01.01.2015 10:03:00", "3", "толуол"},
        };
        const CellPos found = FindCell(rows, {fromRow, fromColumn}, text, forward, matchCase);
        QCOMPARE(found.row, row);
        QCOMPARE(found.column, column);
    }

    void markColors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("threshold 1") << "12,3 (Порог 1)" << QColor(255, 255, 0);
        QTest::newRow("threshold 2") << "123,4 (Порог 2)" << QColor(255, 0, 0);
        QTest::newRow("failure") << "Отказ" << QColor(255, 128, 0);
        // Threshold 2 comes first in the text and yellow still wins, so the order of the words
        // does not decide.
        QTest::newRow("both thresholds: yellow") << "Порог 2 Порог 1" << QColor(255, 255, 0);
        // A default QColor is invalid and stands for no mark.
        QTest::newRow("plain number") << "12,5" << QColor();
        QTest::newRow("date") << "28.11.2014 09:30:05" << QColor();
        QTest::newRow("header") << "Концентрация" << QColor();
        QTest::newRow("other case is no mark") << "отказ" << QColor();
    }
    void markColors()
    {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QCOMPARE(MarkColorFor(text), color);
    }
};

QTEST_GUILESS_MAIN(TestTableSearch)
#include "test_table_search.moc"
