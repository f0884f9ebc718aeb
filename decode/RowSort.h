#pragma once
// The Sort command's order for the data rows of the results table (the caller leaves
// the header row out): by column 0, ties by column 1, then by column 2, each cell
// compared "automatically":
//   - a date-time D.M.Y H:M:S (or a date D.M.Y alone, read as midnight; kSortableText
//     of common/DateTimeText) compares as a point in time, field by field from the year
//     down, so values outside the calendar (a day of 200, a month of 15) still have a
//     fixed place;
//   - else a number with the given decimal separator, alone or followed by a space and
//     anything else (a mark such as " (Порог 1)"), compares by its value; equal values
//     put the bare number first, then the rest of the texts in code-unit order;
//   - else the text compares in code-unit order (case-sensitive, locale-free).
// Within a column date-times come first, then numbers, then other texts, then empty
// cells. Rows equal in all three columns keep their order (the sort is stable).
#include "common/TableRow.h"

#include <QChar>

#include <span>

void SortTableRows(std::span<TableRow> rows, QChar decimalPoint);
// With the system's decimal separator.
void SortTableRows(std::span<TableRow> rows);
