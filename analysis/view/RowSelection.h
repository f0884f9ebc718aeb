#pragma once
// Selecting analysed rows in the main window's table view.
#include "common/TableRow.h"

#include <QList>

class QTableView;

namespace analysis {

// Selects table rows `rows` (row 0 is the header row, shown as the view's header, so
// table row r is view row r - 1) in `view` and scrolls the first near the top, when `now`, the
// table the view shows, still holds each of them as `analysed` had it. False, and
// nothing selected, otherwise.
bool SelectTableRows(QTableView* view, const TableRows& now, const TableRows& analysed, QList<int> rows);

}  // namespace analysis
