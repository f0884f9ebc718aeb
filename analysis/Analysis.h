#pragma once
// One analysis of a table: each substance's rows, figures and threshold episodes.
// The window, the command line and the report all show this one result.
#include "analysis/Episodes.h"
#include "analysis/Exposure.h"
#include "analysis/Readings.h"
#include "analysis/Shifts.h"

#include <QStringList>

#include <vector>

namespace analysis {

// The period of an analysis as given, both ends included (a --to of 12:00:00 takes in
// that second); empty ends are open.
struct Period {
    std::optional<Seconds> from, to;

    TimeRange Range() const
    {
        TimeRange range;
        if (from)
            range.from = *from;
        if (to)
            range.to = *to + 1;
        return range;
    }
};

struct SubstanceAnalysis {
    SubstanceRows rows;  // every row of the substance, the period's and the others
    Figures figures;     // of the period
    QString instrument;  // the instrument it was measured by, where several are analysed apart

    // The name to show: with the instrument where several are analysed apart.
    QString Title() const { return instrument.isEmpty() ? rows.name : rows.name + QStringLiteral(" (") + instrument + u')'; }
};

struct TableAnalysis {
    std::vector<SubstanceAnalysis> substances;  // by name, in code-unit order
    std::vector<Episode> episodes;              // by substance, then in time order
    int skippedRows = 0;
    Period period;
    ShiftPlan shifts;

    // The earliest and latest reading of any substance in the period; empty without readings.
    std::optional<Seconds> FirstReading() const;
    std::optional<Seconds> LastReading() const;
    QStringList SubstanceNames() const;
};

// Rows rows[firstRow], … (1 passes over a table's header row). A substance takes part
// when it has a row in the period or holds some time in it.
// Without `figures` only the counts of rows and the episodes are found (what a list of
// episodes needs), not the exposure figures.
TableAnalysis AnalyseRows(const TableRows& rows, std::size_t firstRow, const RowFilter& filter = {},
                          const ShiftPlan& shifts = {}, bool figures = true);

// The analyses of several instruments' tables as one, each substance tagged with its
// instrument (in the order given), the episodes renumbered to match. The period and the
// shifts are the first's.
TableAnalysis JoinInstruments(std::vector<std::pair<QString, TableAnalysis>> analyses);

// The analysis of the named substances only, their episodes renumbered to match.
TableAnalysis KeepSubstances(const TableAnalysis& analysis, const QStringList& names);

}  // namespace analysis
