#pragma once
// The threshold episodes as a table: substance, level (in the table's mark colours),
// start, end, duration, peak and the number of readings.
#include "analysis/Analysis.h"

#include <QAbstractTableModel>

namespace analysis {

class EpisodesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        SubstanceColumn,
        LevelColumn,
        StartColumn,
        EndColumn,
        DurationColumn,
        PeakColumn,
        ReadingsColumn,
        ColumnCount
    };

    explicit EpisodesModel(QObject* parent = nullptr);
    void Show(const TableAnalysis* analysis);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TableAnalysis* analysis_ = nullptr;
};

}  // namespace analysis
