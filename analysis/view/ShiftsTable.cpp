/*
 * Fills a read-only grid with one row for each shift of a substance, rebuilding the rows on each
 * Show. The constructor sets up the columns and then calls Show with no substance, so the headings
 * stand over an empty grid from the start. Figures that have a limit go through FigureItem, which
 * marks them against it; counts, hours and times are plain text.
 */
#include "analysis/view/ShiftsTable.h"

#include "analysis/view/TableItems.h"

#include <QCoreApplication>
#include <QHeaderView>

namespace analysis {

namespace {
QTableWidgetItem* FigureItem(const std::optional<double>& figure, const std::optional<double>& limit)
{
    QTableWidgetItem* item = ReadOnlyItem(QString(), true);
    ShowFigure(item, figure, limit);
    return item;
}
}  // namespace

ShiftsTable::ShiftsTable(QWidget* parent) : QTableWidget(parent)
{
    // The count comes first: setHorizontalHeaderLabels fills only columns that already exist.
    setColumnCount(ColumnCount);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    Show(nullptr, {}, {}, {});
}

void ShiftsTable::Show(const SubstanceAnalysis* substance, const ShiftPlan& plan, const SubstanceLimits& limits,
                       const QString& unit)
{
    // With the unit "ppm" the caption "Макс." becomes "Макс., ppm"; with no unit the caption
    // stands alone.
    const auto withUnit = [&](const char* caption) {
        const QString text = QCoreApplication::translate("AnalysisWindow", caption);
        return unit.isEmpty() ? text : text + QStringLiteral(", ") + unit;
    };
    setHorizontalHeaderLabels({QCoreApplication::translate("AnalysisWindow", "Смена"), withUnit("СВ 8 ч"),
                               withUnit("Макс. 15 мин"), QCoreApplication::translate("AnalysisWindow", "Начало 15 мин"),
                               withUnit("Макс."), QCoreApplication::translate("AnalysisWindow", "Показаний"),
                               QCoreApplication::translate("AnalysisWindow", "Часов"),
                               QCoreApplication::translate("AnalysisWindow", "Отказ, ч")});
    // A shift that starts at 0 and lasts kDay is named by the day alone; under other plans the
    // plan's text is added to the day.
    const bool days = plan.start == 0 && plan.length == kDay;
    const QChar point = SystemDecimalPoint();
    // Something empty to refer to when there is no substance: the row loop then needs no null
    // check, and no shifts are copied.
    const std::vector<ShiftFigures> none;
    const std::vector<ShiftFigures>& shifts = substance ? substance->figures.shifts : none;
    setRowCount(int(shifts.size()));
    for (int r = 0; r < rowCount(); ++r) {
        const ShiftFigures& s = shifts[std::size_t(r)];
        const QString day = FormatTableTime(s.start).left(10);
        // The table owns the items: setItem deletes the one it replaces, and a smaller row count
        // deletes the rest.
        setItem(r, ShiftColumn, ReadOnlyItem(days ? day : day + u' ' + ShiftPlanText(plan), false));
        setItem(r, Twa8Column, FigureItem(s.twa8, limits.twa8));
        setItem(r, Stel15Column, FigureItem(s.stel15Max, limits.stel15));
        setItem(r, Stel15AtColumn, ReadOnlyItem(TimeText(s.stel15At), false));
        setItem(r, MaxColumn, FigureItem(s.max, limits.ceiling));
        setItem(r, ReadingsColumn, ReadOnlyItem(QString::number(s.readings), true));
        setItem(r, HoursColumn, ReadOnlyItem(FigureText(s.hours, point), true));
        setItem(r, FailureHoursColumn, ReadOnlyItem(FigureText(s.failureHours, point), true));
    }
    resizeColumnsToContents();
}

}  // namespace analysis
