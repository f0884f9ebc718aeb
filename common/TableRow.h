#pragma once
// One row of the results table: date-time, concentration with its mark, substance.
#include <QString>

#include <array>
#include <vector>

using TableRow = std::array<QString, 3>;
using TableRows = std::vector<TableRow>;
