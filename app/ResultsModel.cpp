/*
 * Holds the results table and tells Qt's views about it. Row 0 is the header, so view row r is
 * table row r + 1. The table may be shared with other holders, and Own() copies it before a write
 * if it is. Appended records enter the table at once but are announced in batches paced by a
 * timer: shownRows_ is the number of records the views know of, and it lags behind the table until
 * ShowPendingRows.
 */
#include "app/ResultsModel.h"

#include "app/CellColor.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFont>
#include <QTimer>

namespace {
constexpr int kColumns = 3;
}

ResultsModel::ResultsModel(QObject* parent)
    : QAbstractTableModel(parent), rows_(std::make_shared<TableRows>(1)), showTimer_(new QTimer(this))
{
    showTimer_->setSingleShot(true);
    showTimer_->setInterval(kShowEveryMs);
    // A tick with rows waiting shows them and starts the next interval; one without lets the timer
    // rest, so the next batch is shown at once.
    connect(showTimer_, &QTimer::timeout, this, [this] {
        if (!showPending_)
            return;
        ShowPendingRows();
        showTimer_->start();
    });
}

// Call this before writing and take references and iterators from its result: it may put a fresh
// copy into rows_, leaving the other holders the table they had.
TableRows& ResultsModel::Own()
{
    // Shares are handed out and let go on this thread only, so the count is exact here.
    if (rows_.use_count() > 1)
        rows_ = std::make_shared<TableRows>(*rows_);
    return *rows_;
}

void ResultsModel::SetRowCount(int count)
{
    // Brings shownRows_ level with the table, as the index arithmetic below needs: growing from 3
    // rows to 5 inserts view rows 2 and 3, shrinking from 5 to 3 removes them.
    ShowPendingRows();
    // The header row stays even for a count of 0.
    count = std::max(count, 1);
    const int old = RowCount();
    if (count == old)
        return;
    if (count > old) {
        beginInsertRows({}, old - 1, count - 2);
        Own().resize(count);
        shownRows_ = count - 1;
        endInsertRows();
    } else {
        beginRemoveRows({}, count - 1, old - 2);
        // A shared table is left to its holders whole; the rows kept are copied.
        if (rows_.use_count() > 1)
            rows_ = std::make_shared<TableRows>(rows_->begin(), rows_->begin() + count);
        else
            rows_->resize(count);
        shownRows_ = count - 1;
        endRemoveRows();
    }
}

void ResultsModel::SetCell(int column, int row, const QString& text)
{
    // The row must exist already. One not yet announced gets no signal; its later insertion brings
    // the text along.
    Own()[row].Set(column, text);
    if (row == 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    else if (row <= shownRows_)
        Q_EMIT dataChanged(index(row - 1, column), index(row - 1, column));
}

void ResultsModel::SetRows(TableRows rows)
{
    beginResetModel();
    if (rows.empty())
        rows.resize(1);
    // A new table rather than a write into the old one: holders of the old keep it, and it need
    // not be copied.
    rows_ = std::make_shared<TableRows>(std::move(rows));
    shownRows_ = RowCount() - 1;
    showPending_ = false;
    endResetModel();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

void ResultsModel::ShowPendingRows()
{
    showPending_ = false;
    // With 10 records shown and 26 table rows, rows is 25 and view rows 10 to 24 are inserted.
    const int rows = RowCount() - 1;
    if (rows <= shownRows_)
        return;
    // The rows are in the table already; the view hears of them as if they came now.
    beginInsertRows({}, shownRows_, rows - 1);
    shownRows_ = rows;
    endInsertRows();
}

void ResultsModel::ScheduleShow()
{
    // The first batch is shown at once; those arriving within the interval wait together for its
    // tick.
    if (showTimer_->isActive()) {
        showPending_ = true;
        return;
    }
    ShowPendingRows();
    showTimer_->start();
}

void ResultsModel::PutRows(const TableRows& rows)
{
    auto it = rows.begin();
    // While cell (1, 1) is empty (the blank row Read leaves) a record overwrites the
    // last row; once it holds a concentration, every record appends a row.
    while (it != rows.end() && (RowCount() < 2 || (*rows_)[1][1].isEmpty())) {
        if (RowCount() < 2) {
            SetRowCount(2);
        }
        const int last = RowCount() - 1;
        // With a header, a blank row and records A, B and C, A fills row 1; if it has a
        // concentration, B and C are appended.
        Own()[last] = *it++;
        if (last <= shownRows_)
            Q_EMIT dataChanged(index(last - 1, 0), index(last - 1, kColumns - 1));
    }
    if (it == rows.end())
        return;
    // The table may grow ahead of the views, since rowCount() reports shownRows_ until the
    // insertion is announced.
    TableRows& own = Own();
    own.insert(own.end(), it, rows.end());
    ScheduleShow();
}

void ResultsModel::SortDataRows(const std::function<void(TableRows::iterator, TableRows::iterator)>& sort)
{
    // Below three rows there is at most one record, and nothing to sort.
    if (RowCount() < 3)
        return;
    beginResetModel();
    TableRows& own = Own();
    sort(own.begin() + 1, own.end());
    // The reset covers rows still waiting to be announced, so none stay pending.
    shownRows_ = RowCount() - 1;
    showPending_ = false;
    endResetModel();
}

void ResultsModel::SetHighlight(const QString& text, bool matchCase)
{
    highlight_ = text;
    highlightCase_ = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1), {Qt::FontRole, Qt::ForegroundRole});
}

int ResultsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int ResultsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant ResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The colour rule is asked with this table row too, not with the view's.
    const int row = index.row() + 1;
    const QString& text = (*rows_)[row][index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return text;
    case Qt::BackgroundRole: {
        if (!colorRule_)
            return {};
        const QColor color = colorRule_(row, index.column());
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::FontRole:
        if (!highlight_.isEmpty() && text.contains(highlight_, highlightCase_)) {
            QFont font;
            font.setBold(true);
            font.setUnderline(true);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        if (!highlight_.isEmpty() && text.contains(highlight_, highlightCase_))
            return QBrush(HighlightTextColor(colorRule_ ? colorRule_(row, index.column()) : QColor()));
        return {};
    default: return {};
    }
}

// The header row is table data: files keep it as written, whatever the language. Only
// its display follows the language, for the captions the program itself writes.
[[maybe_unused]] static const char* const kHeaderCaptions[] = {QT_TRANSLATE_NOOP("ResultsModel", "Дата"),
                                                               QT_TRANSLATE_NOOP("ResultsModel", "Концентрация"),
                                                               QT_TRANSLATE_NOOP("ResultsModel", "Компонент")};

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // translate() returns a caption it has no translation for unchanged, so a file's own captions
    // appear as written.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
        return QCoreApplication::translate("ResultsModel", (*rows_)[0][section].toUtf8().constData());
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ResultsModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
