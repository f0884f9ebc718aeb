#include "analysis/view/RowSelection.h"

#include <QItemSelection>
#include <QTableView>

#include <algorithm>

namespace analysis {

bool SelectTableRows(QTableView* view, const TableRows& now, const TableRows& analysed, QList<int> rows)
{
    QAbstractItemModel* model = view->model();
    if (!model || rows.isEmpty())
        return false;
    for (const int r : rows) {
        if (r < 1 || std::size_t(r) >= now.size() || std::size_t(r) >= analysed.size()
            || now[std::size_t(r)] != analysed[std::size_t(r)])
            return false;
    }
    std::sort(rows.begin(), rows.end());
    const int lastColumn = model->columnCount() - 1;
    QItemSelection selection;
    // Runs of neighbouring rows as one range each: a long episode is one range.
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows[j + 1] <= rows[j] + 1)
            ++j;
        selection.select(model->index(rows[i] - 1, 0), model->index(rows[j] - 1, lastColumn));
        i = j + 1;
    }
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    view->selectionModel()->setCurrentIndex(model->index(rows.first() - 1, 0), QItemSelectionModel::NoUpdate);
    // The first row near the top, one row of what came before above it: the rows chosen
    // follow it down the view, however far the view stood from them.
    view->scrollTo(model->index(std::max(rows.first() - 2, 0), 0), QAbstractItemView::PositionAtTop);
    return true;
}

}  // namespace analysis
