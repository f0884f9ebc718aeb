#pragma once
// The selected cells of the results table as text for the clipboard: one line a row,
// cells separated by tabs, as spreadsheets paste them.
#include "common/TableRow.h"

#include <QString>

// Rows first..last and columns left..right (table coordinates; row 0 is the header
// row). A cell holding a tab, a line break or a double quote is enclosed in double
// quotes with its quotes doubled, so it pastes as one cell.
QString CellsAsTabText(const TableRows& rows, int firstRow, int lastRow, int leftColumn, int rightColumn);
