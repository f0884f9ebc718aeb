#pragma once
// Finding a text in the table's data cells, for the search footer.
#include "common/TableRow.h"

struct CellPos {
    int row = -1;  // table row (1.. for data rows)
    int column = -1;
    bool IsValid() const { return row >= 1; }
};

// The next (or previous) data cell after (before) `from` whose text contains `text`,
// scanning row by row and wrapping around once; invalid when none does.
CellPos FindCell(const TableRows& rows, CellPos from, const QString& text, bool forward, bool matchCase);
