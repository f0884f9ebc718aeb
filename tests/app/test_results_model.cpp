// The table behind Grid2: rows shared with a chart pass never change under it, and the
// grid hears of a decoding pass's many small batches in a few steps, while the table
// itself has every row at once. Qt's own model tester watches every step.
#include "app/ResultsModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

TableRow Row(int i)
{
    return {QStringLiteral("01.01.2024 00:00:%1").arg(i % 60, 2, 10, QLatin1Char('0')), QString::number(i),
            QStringLiteral("ацетон")};
}

TableRows Rows(int from, int count)
{
    TableRows rows;
    for (int i = from; i < from + count; ++i)
        rows.push_back(Row(i));
    return rows;
}

}  // namespace

class TestResultsModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sharedRowsNeverChange_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("rows put") << 0;
        QTest::newRow("a cell set") << 1;
        QTest::newRow("cut to the blank table (Read)") << 2;
        QTest::newRow("rows added by the count") << 3;
        QTest::newRow("sorted") << 4;
        QTest::newRow("replaced (Open)") << 5;
    }
    void sharedRowsNeverChange()
    {
        QFETCH(int, change);
        ResultsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        TableRows start{{QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")}};
        for (const TableRow& row : Rows(1, 50))
            start.push_back(row);
        model.SetRows(start);
        const std::shared_ptr<const TableRows> shared = model.Share();
        switch (change) {
        case 0: model.PutRows(Rows(100, 10)); break;
        case 1: model.SetCell(1, 3, QStringLiteral("changed")); break;
        case 2: model.SetRowCount(2); break;
        case 3: model.SetRowCount(80); break;
        case 4:
            model.SortDataRows([](TableRows::iterator first, TableRows::iterator last) { std::reverse(first, last); });
            break;
        case 5: model.SetRows(Rows(7, 3)); break;
        }
        // What the pass holds is the table as it was; the table itself has changed.
        QCOMPARE(*shared, start);
        QVERIFY(model.Rows() != start);
    }

    void gridHearsOfBatchesInFewSteps()
    {
        ResultsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetRowCount(2);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        // A decoding pass: the first record fills the blank row, then batch after batch.
        model.PutRows(Rows(1, 256));
        QCOMPARE(model.RowCount(), 257);
        QCOMPARE(changed.size(), 1);      // the blank row, overwritten
        QCOMPARE(model.rowCount(), 256);  // the first batch shows at once
        for (int batch = 1; batch < 32; ++batch)
            model.PutRows(Rows(1 + 256 * batch, 256));
        // The table has every row at once; the grid catches up within one tick.
        QCOMPARE(model.RowCount(), 1 + 32 * 256);
        QCOMPARE(model.Cell(1, 32 * 256), QString::number(32 * 256));
        QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 32 * 256, ResultsModel::kShowEveryMs * 20);
        QVERIFY2(inserted.size() <= 3, qPrintable(QString::number(inserted.size())));
        QCOMPARE(model.data(model.index(32 * 256 - 1, 1), Qt::DisplayRole).toString(), QString::number(32 * 256));
    }

    void pendingRowsShownBeforeAnyOtherChange()
    {
        ResultsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetRowCount(2);
        model.PutRows(Rows(1, 10));
        model.PutRows(Rows(11, 10));  // within the tick: not shown yet
        QCOMPARE(model.rowCount(), 10);
        // A cell of a row the grid has not heard of, then a change of the row count: the
        // tester checks that the grid is never told of a row it does not know.
        model.SetCell(1, 15, QStringLiteral("x"));
        model.SetRowCount(12);
        QCOMPARE(model.rowCount(), 11);
        QCOMPARE(model.RowCount(), 12);
        model.PutRows(Rows(30, 5));
        model.SortDataRows([](TableRows::iterator first, TableRows::iterator last) { std::reverse(first, last); });
        QCOMPARE(model.rowCount(), 16);
        QCOMPARE(model.Cell(1, 1), QString::number(34));
    }
};

QTEST_MAIN(TestResultsModel)
#include "test_results_model.moc"
