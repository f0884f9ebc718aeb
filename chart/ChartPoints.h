#pragma once
// The chart pass's rule turning table rows into points of Series1. Pure, any thread.
#include "chart/ChartViewer.h"

#include <vector>

struct ChartPointsResult {
    std::vector<ChartPoint> points;  // in row order
    // False when the pass stopped at a concentration that does not read as a number
    // (the points of the rows before it are still given).
    bool reachedEnd = true;
};

// X = row number (1-based), Y = the concentration, label = the date-time text. Empty
// and "Отказ" rows give no point, leaving a gap in X; a threshold mark is cut off
// (ChartNumberText, common/CellMark) before the number is read, with either decimal
// separator (ReadDecimalNumber): a table file saved where the separator is the other
// one charts all the same.
ChartPointsResult BuildChartPoints(const std::vector<ChartRow>& rows);
// The same for the data rows of a table (rows 1 on; row 0 is the header row), as the
// chart keeps its points.
struct ChartPointListsResult {
    ChartPointLists lists;
    bool reachedEnd = true;
};
ChartPointListsResult BuildChartPointLists(const TableRows& table);
