/*
 * Presents the episodes of a TableAnalysis as table rows, in the analysis's own order, so a row
 * number is also the episode index that AnalysisWindow::ShowEpisode expects. Texts are made on
 * demand in data, with nothing cached. The analysis is borrowed: call Show(nullptr) before it is
 * changed or destroyed, and Show again afterwards.
 */
#include "analysis/view/EpisodesModel.h"

#include "analysis/FigureText.h"
#include "analysis/report/SubstanceColors.h"
#include "common/DecimalNumber.h"

#include <QCoreApplication>

namespace analysis {

EpisodesModel::EpisodesModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset makes attached views drop their old indexes and ask for the row count again; null
// gives an empty table.
void EpisodesModel::Show(const TableAnalysis* analysis)
{
    beginResetModel();
    analysis_ = analysis;
    endResetModel();
}

int EpisodesModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell, and cells of a flat table have no children.
    return parent.isValid() || !analysis_ ? 0 : int(analysis_->episodes.size());
}

int EpisodesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant EpisodesModel::data(const QModelIndex& index, int role) const
{
    if (!analysis_ || !index.isValid() || index.row() >= rowCount())
        return {};
    const Episode& e = analysis_->episodes[std::size_t(index.row())];
    if (role == Qt::BackgroundRole && index.column() == LevelColumn)
        return MarkColor(e.level);
    if (role == Qt::TextAlignmentRole && (index.column() == PeakColumn || index.column() == ReadingsColumn))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    // The episode stores its substance as an index, so both must come from the same analysis.
    case SubstanceColumn: return analysis_->substances[std::size_t(e.substance)].rows.name;
    case LevelColumn:
        return e.level == Mark::Threshold2 ? QCoreApplication::translate("AnalysisWindow", "Порог 2")
                                           : QCoreApplication::translate("AnalysisWindow", "Порог 1");
    case StartColumn: return FormatTableTime(e.start);
    case EndColumn: return FormatTableTime(e.end);
    case DurationColumn: return DurationText(e.duration);
    case PeakColumn: return FigureText(e.peak, SystemDecimalPoint());
    case ReadingsColumn: return int(e.rows.size());
    default: return {};
    }
}

QVariant EpisodesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Stops the build when a column is added, as a reminder that the caption list must grow with
    // it.
    static_assert(ColumnCount == 7, "one caption a column");
    return section >= 0 && section < ColumnCount ? QVariant(EpisodeColumnCaptions().at(section)) : QVariant();
}

}  // namespace analysis
