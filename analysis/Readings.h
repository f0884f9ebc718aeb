#pragma once
// The table's rows as each substance's readings and failures on a time axis.
//
// A reading is a row whose date-time is a calendar date and whose concentration is a
// number as the instrument writes it (ReadReadingNumber), bare or followed by
// " (Порог 1)" / " (Порог 2)";
// a failure is a row whose concentration is "Отказ". Every other row is left out and
// counted. Each substance's rows stand in date-time order; rows with the same
// date-time keep their table order.
#include "common/DateTimeText.h"
#include "common/TableRow.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace analysis {

// A threshold mark of a reading: none, «Порог 1» or «Порог 2».
enum class Mark : std::uint8_t { None = 0, Threshold1 = 1, Threshold2 = 2 };

struct Sample {
    Seconds time = 0;
    double value = 0;  // 0 for a failure
    int row = 0;       // index of the row in the table it came from (the header row is 0)
    Mark mark = Mark::None;
    bool failure = false;
};

struct SubstanceRows {
    QString name;
    std::vector<Sample> samples;  // readings and failures, in date-time order
};

// Which rows take part: one substance (compared without regard to case; empty for all)
// and a period, both ends included. Every row of a substance is collected whatever the
// period, since a reading before it may hold into it; the figures cut to the period.
struct RowFilter {
    QString substance;
    std::optional<Seconds> from;
    std::optional<Seconds> to;
};

struct CollectedRows {
    std::vector<SubstanceRows> substances;  // by name, in code-unit order
    // Rows that are neither a reading nor a failure. They carry no date-time the period
    // could judge, so they are counted whatever the filter; a wholly blank row (the
    // placeholder of a table without records) is not a row at all.
    int skippedRows = 0;
};

// What a concentration cell holds.
struct Concentration {
    enum Kind : std::uint8_t { Reading, Failure, Other } kind = Other;
    double value = 0;
    Mark mark = Mark::None;
};
Concentration ReadConcentration(QStringView text);
// The same of a row's concentration cell.
Concentration ConcentrationOf(const TableRow& row);

// "-"? digits, then optionally "," or "." and digits: the number of a reading.
std::optional<double> ReadReadingNumber(QStringView text);

// Rows rows[firstRow], rows[firstRow + 1], … (firstRow 1 passes over the header row).
CollectedRows CollectRows(const TableRows& rows, std::size_t firstRow, const RowFilter& filter = {});

}  // namespace analysis
