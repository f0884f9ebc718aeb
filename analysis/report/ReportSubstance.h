#pragma once
// One substance's part of the report: its name and unit, its chart over its own data
// with the limits labelled, and its shifts' figures. Up to kMaxShiftRows shifts are
// listed one a row; a longer record (a year of days) is summed up a month a row,
// followed by the shifts over a limit.
#include "analysis/Analysis.h"
#include "analysis/Limits.h"
#include "analysis/report/ReportPages.h"

#include <QColor>

namespace analysis {

inline constexpr std::size_t kMaxShiftRows = 40;
inline constexpr std::size_t kMaxOverLimitRows = 60;

struct SubstanceSection {
    const TableAnalysis* analysis = nullptr;
    const SubstanceAnalysis* substance = nullptr;
    QColor color;
    Qt::PenStyle lineStyle = Qt::SolidLine;
    SubstanceLimits limits;
    QString unit;
};

void PaintSubstanceSection(ReportPages& pages, const SubstanceSection& section);

}  // namespace analysis
