#pragma once
// One analysis of a table: each substance's rows, figures and threshold episodes.
// The window, the command line and the report all show this one result.
#include "analysis/Episodes.h"
#include "analysis/Exposure.h"
#include "analysis/Readings.h"

#include <QStringList>

#include <vector>

namespace analysis {

struct SubstanceAnalysis {
    SubstanceRows rows;
    Figures figures;
};

struct TableAnalysis {
    std::vector<SubstanceAnalysis> substances;  // by name, in code-unit order
    std::vector<Episode> episodes;              // by substance, then in time order
    int skippedRows = 0;

    // The earliest and latest reading of any substance; empty without readings.
    std::optional<Seconds> FirstReading() const;
    std::optional<Seconds> LastReading() const;
};

// Rows rows[firstRow], … (1 passes over a table's header row).
TableAnalysis AnalyseRows(const TableRows& rows, std::size_t firstRow, const RowFilter& filter = {});

// The analysis of the named substances only, their episodes renumbered to match.
TableAnalysis KeepSubstances(const TableAnalysis& analysis, const QStringList& names);

}  // namespace analysis
