#pragma once
// The analysis window's shifts: one row a shift of the substance chosen in the figures
// table (its 8-hour TWA, highest 15 minutes and when, highest reading, time held and
// failed), figures over the limit of their kind red, bold and marked ▲.
#include "analysis/Analysis.h"
#include "analysis/Limits.h"

#include <QTableWidget>

namespace analysis {

class ShiftsTable : public QTableWidget {
    Q_OBJECT
public:
    enum Column {
        ShiftColumn,
        Twa8Column,
        Stel15Column,
        Stel15AtColumn,
        MaxColumn,
        ReadingsColumn,
        HoursColumn,
        FailureHoursColumn,
        ColumnCount
    };

    explicit ShiftsTable(QWidget* parent = nullptr);

    // The shifts of `substance` (none: empty), cut to the shift plan they were found by.
    void Show(const SubstanceAnalysis* substance, const ShiftPlan& plan, const SubstanceLimits& limits,
              const QString& unit);
};

}  // namespace analysis
