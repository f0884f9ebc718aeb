/*
 * Shows one row of figures for each substance and lets the operator type units and limits into it.
 * Show creates the cells, then calls ShowLimits, which fills in the units, the limits and the
 * figures compared with them; after an edit ShowLimits alone is enough. Edits are not stored here:
 * they go out as UnitEdited or LimitEdited, and AnalysisWindow stores them or has the old text put
 * back. The flag filling_ separates the table's own writes from the operator's. The analysis is
 * borrowed and must stay alive while ShowLimits may be called.
 */
#include "analysis/view/FiguresTable.h"

#include "analysis/view/TableItems.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>

namespace analysis {

namespace {

QIcon Swatch(const QColor& color)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// The itemChanged handler walks this list, so a kind left out would have its edits go unreported.
constexpr LimitKind kKinds[] = {LimitKind::Twa8, LimitKind::Stel15, LimitKind::Ceiling};

}  // namespace

// Ties each limit kind to its editable column, for the edit handler. The return after the switch
// serves only values outside the listed kinds.
FiguresTable::Column FiguresTable::LimitColumn(LimitKind kind)
{
    switch (kind) {
    case LimitKind::Twa8: return Twa8LimitColumn;
    case LimitKind::Stel15: return Stel15LimitColumn;
    case LimitKind::Ceiling: return CeilingColumn;
    }
    return Twa8LimitColumn;
}

FiguresTable::FiguresTable(QWidget* parent) : QTableWidget(parent)
{
    setColumnCount(ColumnCount);
    // Labels are assigned by position, so their order must be that of the Column enum. They also
    // create the header items that the tooltips below are set on.
    setHorizontalHeaderLabels({QCoreApplication::translate("AnalysisWindow", "Вещество"),
                               QCoreApplication::translate("AnalysisWindow", "Единицы"),
                               QCoreApplication::translate("AnalysisWindow", "Показаний"),
                               QCoreApplication::translate("AnalysisWindow", "Отказов"),
                               QCoreApplication::translate("AnalysisWindow", "Мин."),
                               QCoreApplication::translate("AnalysisWindow", "Макс."),
                               QCoreApplication::translate("AnalysisWindow", "Среднее"),
                               QCoreApplication::translate("AnalysisWindow", "Макс. 15 мин"),
                               QCoreApplication::translate("AnalysisWindow", "Наиб. СВ 8 ч"),
                               QCoreApplication::translate("AnalysisWindow", "Порог 1"),
                               QCoreApplication::translate("AnalysisWindow", "Порог 2"),
                               QCoreApplication::translate("AnalysisWindow", "Эпизодов"),
                               QCoreApplication::translate("AnalysisWindow", "Первое"),
                               QCoreApplication::translate("AnalysisWindow", "Последнее"),
                               QCoreApplication::translate("AnalysisWindow", "Часов"),
                               QCoreApplication::translate("AnalysisWindow", "Отказ, ч"),
                               QCoreApplication::translate("AnalysisWindow", "Предел 8 ч"),
                               QCoreApplication::translate("AnalysisWindow", "Предел 15 мин"),
                               QCoreApplication::translate("AnalysisWindow", "Потолок")});
    // QT_TRANSLATE_NOOP only marks the texts for translation; the translation itself happens in
    // the loop, when the tooltip is set.
    const std::pair<Column, const char*> tips[] = {
        {UnitColumn, QT_TRANSLATE_NOOP("AnalysisWindow", "Единицы показаний вещества: мг/м3, ppm, % НКПР")},
        {Stel15Column,
         QT_TRANSLATE_NOOP("AnalysisWindow",
                           "Наибольшее среднее за любые 15 минут подряд; время отказа и без данных считается нулём")},
        {Twa8Column,
         QT_TRANSLATE_NOOP("AnalysisWindow",
                           "Наибольшая средневзвешенная за смену: сумма «концентрация × время» за смену, "
                           "делённая на 8 часов")},
        {HoursColumn, QT_TRANSLATE_NOOP("AnalysisWindow", "Время, покрытое показаниями")},
        {FailureHoursColumn, QT_TRANSLATE_NOOP("AnalysisWindow", "Время отказа")},
        {Twa8LimitColumn,
         QT_TRANSLATE_NOOP("AnalysisWindow",
                           "Предел 8 ч: сравнивается со средневзвешенной каждой "
                           "смены. Пусто — без предела")},
        {Stel15LimitColumn,
         QT_TRANSLATE_NOOP("AnalysisWindow",
                           "Предел 15 мин: сравнивается с наибольшим средним за "
                           "15 минут. Пусто — без предела")},
        {CeilingColumn,
         QT_TRANSLATE_NOOP("AnalysisWindow",
                           "Потолок: сравнивается с наибольшим показанием. Пусто — "
                           "без предела")}};
    for (const auto& [column, tip] : tips)
        horizontalHeaderItem(column)->setToolTip(QCoreApplication::translate("AnalysisWindow", tip));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers work only on cells with the editable flag, which Show gives to the unit and
    // limit columns.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // itemChanged also fires for changes made by code. Without this test, filling the table
        // would send each unit and limit back as if the operator had typed it.
        if (filling_)
            return;
        if (item->column() == UnitColumn)
            Q_EMIT UnitEdited(item->row(), item->text().trimmed());
        // At most one kind matches; an edit in the unit column matches none.
        for (const LimitKind kind : kKinds)
            if (item->column() == LimitColumn(kind))
                Q_EMIT LimitEdited(item->row(), kind, item->text().trimmed());
    });
}

// Rebuilds the cells for a new analysis. The units, limits and compared figures are left blank at
// first, and the call to ShowLimits near the end fills them.
void FiguresTable::Show(const TableAnalysis& analysis, const Limits& limits, const Units& units)
{
    // Kept for ShowLimits, which is later called without an analysis and reads the figures from
    // here.
    analysis_ = &analysis;
    filling_ = true;
    const QChar point = SystemDecimalPoint();
    setRowCount(int(analysis.substances.size()));
    for (int r = 0; r < rowCount(); ++r) {
        const SubstanceAnalysis& s = analysis.substances[std::size_t(r)];
        const Figures& f = s.figures;
        QTableWidgetItem* name = ReadOnlyItem(s.rows.name, false);
        // The colour comes from the row number, so the rows must keep the order of
        // analysis.substances.
        name->setIcon(Swatch(SubstanceColor(r)));
        name->setToolTip(s.rows.name);
        setItem(r, NameColumn, name);
        setItem(r, ReadingsColumn, ReadOnlyItem(QString::number(f.readings), true));
        setItem(r, FailuresColumn, ReadOnlyItem(QString::number(f.failures), true));
        // Blank cells are still needed: ShowLimits uses item() without a null check, so each cell
        // it writes must exist already.
        setItem(r, MinColumn, ReadOnlyItem(QString(), true));
        setItem(r, MaxColumn, ReadOnlyItem(QString(), true));
        setItem(r, MeanColumn, ReadOnlyItem(QString(), true));
        setItem(r, Stel15Column, ReadOnlyItem(QString(), true));
        setItem(r, Twa8Column, ReadOnlyItem(QString(), true));
        setItem(r, Threshold1Column, ReadOnlyItem(QString::number(f.threshold1), true));
        setItem(r, Threshold2Column, ReadOnlyItem(QString::number(f.threshold2), true));
        setItem(r, EpisodesColumn, ReadOnlyItem(QString::number(f.episodes), true));
        setItem(r, FirstColumn, ReadOnlyItem(TimeText(f.first), false));
        setItem(r, LastColumn, ReadOnlyItem(TimeText(f.last), false));
        setItem(r, HoursColumn, ReadOnlyItem(FigureText(f.hours, point), true));
        setItem(r, FailureHoursColumn, ReadOnlyItem(FigureText(f.failureHours, point), true));
        // A name that cannot serve as a settings key could not have its unit or limits saved, so
        // those cells stay read-only and their tooltip gives the reason.
        const QString problem = LimitKeyProblem(s.rows.name);
        for (const Column c : {UnitColumn, Twa8LimitColumn, Stel15LimitColumn, CeilingColumn}) {
            QTableWidgetItem* cell = ReadOnlyItem(QString(), c != UnitColumn);
            if (problem.isEmpty())
                cell->setFlags(cell->flags() | Qt::ItemIsEditable);
            else
                cell->setToolTip(QCoreApplication::translate("AnalysisWindow", "Не задать: %1").arg(problem));
            setItem(r, c, cell);
        }
    }
    // ShowLimits raises and clears the flag itself. It is a plain bool, not a counter, so the two
    // fills run one after the other, not nested.
    filling_ = false;
    ShowLimits(limits, units);
    // After ShowLimits, so that the widths take in the units, limits and figures it has just
    // written.
    resizeColumnsToContents();
    // A long name does not widen the table past reason: the tooltip has it whole.
    setColumnWidth(NameColumn, std::min(columnWidth(NameColumn), 220));
    // As tall as its rows (a few substances), so the episodes get the rest.
    const int rows = std::clamp(rowCount(), 3, 12);
    // With 20-pixel rows, 2 substances still get room for 3 rows (60 pixels), 5 get 100, and 30
    // get 12 rows (240) and scroll. The header, the horizontal scroll bar and the frame are added
    // on top.
    setMaximumHeight(horizontalHeader()->sizeHint().height() + rows * verticalHeader()->defaultSectionSize()
                     + horizontalScrollBar()->sizeHint().height() + 2 * frameWidth() + 2);
}

void FiguresTable::ShowLimits(const Limits& limits, const Units& units)
{
    // Before the first Show there are no cells to fill.
    if (!analysis_)
        return;
    filling_ = true;
    const QChar point = SystemDecimalPoint();
    for (int r = 0; r < rowCount(); ++r) {
        const SubstanceAnalysis& s = analysis_->substances[std::size_t(r)];
        const Figures& f = s.figures;
        const SubstanceLimits l = LimitsOf(limits, s.rows.name);
        item(r, UnitColumn)->setText(UnitOf(units, s.rows.name));
        // An unset limit gives a blank cell, so it can be told from a limit of 0.
        item(r, Twa8LimitColumn)->setText(l.twa8 ? LimitText(*l.twa8, point) : QString());
        item(r, Stel15LimitColumn)->setText(l.stel15 ? LimitText(*l.stel15, point) : QString());
        item(r, CeilingColumn)->setText(l.ceiling ? LimitText(*l.ceiling, point) : QString());
        // Pairs each figure with the limit it is judged by: the maximum with the ceiling, the
        // 15-minute and 8-hour figures with their own limits. The minimum and the mean have none.
        // Both halves are optional, since a figure or a limit may be missing.
        const std::tuple<Column, std::optional<double>, std::optional<double>> figures[] = {
            {MinColumn, f.min, std::nullopt},
            {MaxColumn, f.max, l.ceiling},
            {MeanColumn, f.mean, std::nullopt},
            {Stel15Column, f.stel15Max, l.stel15},
            {Twa8Column, f.twa8Max, l.twa8}};
        for (const auto& [column, figure, limit] : figures)
            ShowFigure(item(r, column), figure, limit);
    }
    filling_ = false;
}

}  // namespace analysis
