#pragma once
// The analysis window's figures: one row a substance, and a "Предел" column where
// the operator enters a limit (kept in settings.ini, [Limits]). Figures above their
// substance's limit are red.
#include "analysis/Analysis.h"
#include "analysis/Limits.h"

#include <QTableWidget>

namespace analysis {

class FiguresTable : public QTableWidget {
    Q_OBJECT
public:
    enum Column {
        NameColumn,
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
        LimitColumn,
        ColumnCount
    };

    explicit FiguresTable(QWidget* parent = nullptr);

    void Show(const TableAnalysis& analysis, const Limits& limits);
    // Recolours the figures after a limit changed.
    void ShowLimits(const Limits& limits);

Q_SIGNALS:
    // The operator typed a limit: the text as typed (empty for none).
    void LimitEdited(int substance, const QString& text);

private:
    const TableAnalysis* analysis_ = nullptr;
    bool filling_ = false;
};

}  // namespace analysis
