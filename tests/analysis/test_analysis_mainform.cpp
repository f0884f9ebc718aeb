// "Анализ" in the main window: the analysis window opens for the table on show, and
// double-clicking an episode selects that episode's rows in Grid2, but only while
// Grid2 still shows the rows that were analysed; the window follows the table and says
// when it no longer shows it.
#include "analysis/view/AnalysisChart.h"
#include "analysis/view/AnalysisWindow.h"
#include "app/ResultsModel.h"
#include "tests/app/TestWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

TableRows Rows()
{
    return {
        {"Дата", "Концентрация", "Компонент"},   {"01.03.2024 10:00:00", "12,5", "толуол"},
        {"01.03.2024 10:01:00", "3", "ацетон"},  {"01.03.2024 10:02:00", "25 (Порог 1)", "толуол"},
        {"01.03.2024 10:03:00", "4", "ацетон"},  {"01.03.2024 10:04:00", "41 (Порог 2)", "толуол"},
        {"01.03.2024 10:05:00", "11", "толуол"}, {"01.03.2024 10:06:00", "22 (Порог 1)", "ацетон"},
    };
}

QList<int> SelectedTableRows(QTableView* grid)
{
    QList<int> rows;
    for (const QModelIndex& index : grid->selectionModel()->selectedRows(0))
        rows.append(index.row() + 1);
    std::sort(rows.begin(), rows.end());
    return rows;
}

analysis::AnalysisWindow* AnalysisWindowOf(TMainForm& form) { return form.findChild<analysis::AnalysisWindow*>(); }

}  // namespace

class TestAnalysisMainForm : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private Q_SLOTS:
    void initTestCase() { qputenv("GASARCHIVE_SETTINGS", dir_.filePath(QStringLiteral("settings.ini")).toLocal8Bit()); }

    void menuOpensTheWindow()
    {
        TestWindow form;
        QVERIFY(form.menuBar()->actions().contains(form.Analysis1));
        QCOMPARE(form.Analysis1->text(), QStringLiteral("Анализ"));
        form.Table()->SetRows(Rows());
        form.Analysis1->trigger();
        analysis::AnalysisWindow* window = AnalysisWindowOf(form);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->Chart()->SubstanceCount(), 2);
        QCOMPARE(int(window->Result().episodes.size()), 2);

        // The window follows the table: a new one (an Open) or a sorted one puts up the
        // bar, and no report is offered of the old rows; the search's highlight does not.
        QVERIFY(window->IsCurrent());
        form.Table()->SetHighlight(QStringLiteral("толуол"), false);
        QVERIFY(window->IsCurrent());
        TableRows fewer = Rows();
        fewer.resize(3);
        form.Table()->SetRows(fewer);
        QVERIFY(window->OutOfDateBar()->isVisible());
        QVERIFY(!window->ReportButton()->isEnabled());
        window->RefreshButton()->click();
        QVERIFY(window->IsCurrent());
        QCOMPARE(window->Rows().size(), std::size_t(3));
        form.Table()->SortDataRows([](TableRows::iterator from, TableRows::iterator to) { std::reverse(from, to); });
        QVERIFY(!window->IsCurrent());

        // Chosen again after the table changed, the same window shows the new table.
        form.Table()->SetRows(fewer);
        form.Analysis1->trigger();
        QCOMPARE(form.findChildren<analysis::AnalysisWindow*>().size(), 1);
        QCOMPARE(window->Rows().size(), std::size_t(3));
        QCOMPARE(int(window->Result().episodes.size()), 0);
    }

    void episodeSelectsItsRows()
    {
        TestWindow form;
        form.Table()->SetRows(Rows());
        form.show();
        form.Analysis1->trigger();
        analysis::AnalysisWindow* window = AnalysisWindowOf(form);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Toluene's episode: rows 3 and 5, with an acetone row between them.
        QTableView* episodes = window->Episodes();
        const QModelIndex first = episodes->model()->index(1, 0);
        QCOMPARE(first.data().toString(), QStringLiteral("толуол"));
        const QPoint at = episodes->visualRect(first).center();
        QTest::mouseClick(episodes->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(episodes->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(SelectedTableRows(form.Grid2), (QList<int>{3, 5}));
        QVERIFY(window->Chart()->IsZoomed());

        // Acetone's: row 7.
        window->ShowEpisode(0);
        QCOMPARE(SelectedTableRows(form.Grid2), (QList<int>{7}));
        QCOMPARE(form.Grid2->currentIndex().row(), 6);

        // The table changed under the window (another file opened, a sort): the rows
        // moved, so nothing is selected and the window says why.
        form.Grid2->clearSelection();
        TableRows reversed = Rows();
        std::reverse(reversed.begin() + 1, reversed.end());
        form.Table()->SetRows(reversed);
        window->ShowEpisode(1);
        QVERIFY(SelectedTableRows(form.Grid2).isEmpty());
        QVERIFY(window->Status()->text().contains(QStringLiteral("таблица изменилась")));
    }

    // An episode's rows are brought into view wherever the table stood, the first of
    // them near the top: above them at most a row of what came before.
    void episodeRowsScrolledIntoView_data()
    {
        QTest::addColumn<bool>("fromBottom");
        QTest::newRow("table at its top") << false;
        QTest::newRow("table at its bottom") << true;
    }
    void episodeRowsScrolledIntoView()
    {
        QFETCH(bool, fromBottom);
        TableRows rows{Rows().front()};
        for (int minute = 0; minute < 3000; ++minute) {
            const int day = 1 + minute / 1440, hour = minute / 60 % 24, min = minute % 60;
            const QString time = QStringLiteral("%1.03.2024 %2:%3:00")
                                     .arg(day, 2, 10, QLatin1Char('0'))
                                     .arg(hour, 2, 10, QLatin1Char('0'))
                                     .arg(min, 2, 10, QLatin1Char('0'));
            // One episode, rows 1500 to 1502.
            const bool marked = minute >= 1499 && minute <= 1501;
            rows.push_back(
                {time, marked ? QStringLiteral("25 (Порог 1)") : QStringLiteral("3"), QStringLiteral("толуол")});
        }
        TestWindow form;
        form.Table()->SetRows(rows);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (fromBottom) {
            form.Grid2->scrollToBottom();
            QTRY_VERIFY(form.Grid2->rowAt(0) > 2900);
        }
        form.Analysis1->trigger();
        analysis::AnalysisWindow* window = AnalysisWindowOf(form);
        QVERIFY(window);
        QCOMPARE(int(window->Result().episodes.size()), 1);
        window->ShowEpisode(0);
        QCOMPARE(SelectedTableRows(form.Grid2), (QList<int>{1500, 1501, 1502}));
        // View row 1498 is table row 1499, the row before the episode.
        QTRY_COMPARE(form.Grid2->rowAt(0), 1498);
    }
};

QTEST_MAIN(TestAnalysisMainForm)
#include "test_analysis_mainform.moc"
