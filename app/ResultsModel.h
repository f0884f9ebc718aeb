#pragma once
// The rows behind Grid2, as texts: row 0 is the header row (shown in the view's
// horizontal header), rows 1.. the records. No object per cell, so a million rows
// cost little more than their strings.
#include "common/TableRow.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>
#include <memory>

class QTimer;

class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultsModel(QObject* parent = nullptr);

    // The table as the program sees it (the grid's RowCount and Cells).
    int RowCount() const { return static_cast<int>(rows_->size()); }
    void SetRowCount(int count);  // at least one row (the header row) stays
    QString Cell(int column, int row) const { return (*rows_)[row][column]; }
    void SetCell(int column, int row, const QString& text);
    const TableRows& Rows() const { return *rows_; }
    // The rows as they are now, for another thread to read: shared, not copied. The
    // table copies its rows before it next changes while someone holds them.
    std::shared_ptr<const TableRows> Share() const { return rows_; }
    void SetRows(TableRows rows);
    // Writes rows at the bottom, each by the growth rule of the decoding pass. The table
    // has them at once; the view is told of rows added at the bottom at once when it
    // has been told nothing for a while, else with the next tick of kShowEveryMs, so a
    // decoding pass's many small batches do not each repaint the grid.
    void PutRows(const TableRows& rows);
    // Tells the view of every row added so far.
    void ShowPendingRows();
    static constexpr int kShowEveryMs = 50;
    // Reorders the data rows (1..) with a permutation-producing function.
    void SortDataRows(const std::function<void(TableRows::iterator, TableRows::iterator)>& sort);

    // The background colour of a cell, or an invalid colour for the grid's own.
    void SetCellColorRule(std::function<QColor(int row, int column)> rule) { colorRule_ = std::move(rule); }
    // Cells marked by the search footer's "Highlight".
    void SetHighlight(const QString& text, bool matchCase);

    // QAbstractTableModel: view row v is table row v + 1.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void ScheduleShow();
    // The rows, to be changed: copied first while shared.
    TableRows& Own();

    std::shared_ptr<TableRows> rows_;
    int shownRows_ = 0;  // data rows the view knows of (rowCount())
    QTimer* showTimer_ = nullptr;
    bool showPending_ = false;
    std::function<QColor(int, int)> colorRule_;
    QString highlight_;
    Qt::CaseSensitivity highlightCase_ = Qt::CaseInsensitive;
};
