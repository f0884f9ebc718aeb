#pragma once
// The analysis window's figures: one row a substance, with columns where the operator
// enters the substance's unit and its three limits (8-hour, 15-minute, ceiling; kept in
// settings.ini, [Units] and [Limits]). A figure above the limit of its kind is red,
// bold and marked ▲.
#include "analysis/Analysis.h"
#include "analysis/Limits.h"
#include "analysis/Units.h"
#include "analysis/report/TracePainter.h"

#include <QTableWidget>

namespace analysis {

class FiguresTable : public QTableWidget {
    Q_OBJECT
public:
    enum Column {
        NameColumn,
        UnitColumn,
        ReadingsColumn,
        FailuresColumn,
        MinColumn,
        MaxColumn,
        MeanColumn,
        Stel15Column,
        Twa8Column,
        Threshold1Column,
        Threshold2Column,
        EpisodesColumn,
        FirstColumn,
        LastColumn,
        HoursColumn,
        FailureHoursColumn,
        Twa8LimitColumn,
        Stel15LimitColumn,
        CeilingColumn,
        ColumnCount
    };

    explicit FiguresTable(QWidget* parent = nullptr);

    void Show(const TableAnalysis& analysis, const Limits& limits, const Units& units);
    // Shows the limits and units again and remarks the figures after one changed.
    void ShowLimits(const Limits& limits, const Units& units);

    // The column where a kind of limit is entered, and back.
    static Column LimitColumn(LimitKind kind);

Q_SIGNALS:
    // The operator typed a limit or a unit: the text as typed (empty for none).
    void LimitEdited(int substance, LimitKind kind, const QString& text);
    void UnitEdited(int substance, const QString& text);

private:
    const TableAnalysis* analysis_ = nullptr;
    bool filling_ = false;
};

}  // namespace analysis
