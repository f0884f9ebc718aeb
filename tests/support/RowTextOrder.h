#pragma once
// Rows in the code-unit order of their texts, column by column: for comparing two tables
// as sets of rows.
#include "common/TableRow.h"

#include <tuple>

inline bool RowTextsBefore(const TableRow& a, const TableRow& b)
{
    return std::tuple(a[0], a[1], a[2]) < std::tuple(b[0], b[1], b[2]);
}
