#include "analysis/view/FiguresTable.h"

#include "analysis/FigureText.h"
#include "analysis/report/SubstanceColors.h"
#include "common/DecimalNumber.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>

namespace analysis {

namespace {

QTableWidgetItem* Item(const QString& text, bool number)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QIcon Swatch(const QColor& color)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(color);
    return QIcon(pixmap);
}

}  // namespace

FiguresTable::FiguresTable(QWidget* parent) : QTableWidget(parent)
{
    setColumnCount(ColumnCount);
    setHorizontalHeaderLabels({QCoreApplication::translate("AnalysisWindow", "Вещество"),
                               QCoreApplication::translate("AnalysisWindow", "Показаний"),
                               QCoreApplication::translate("AnalysisWindow", "Отказов"),
                               QCoreApplication::translate("AnalysisWindow", "Мин."),
                               QCoreApplication::translate("AnalysisWindow", "Макс."),
                               QCoreApplication::translate("AnalysisWindow", "Среднее"),
                               QCoreApplication::translate("AnalysisWindow", "Макс. 15 мин"),
                               QCoreApplication::translate("AnalysisWindow", "Макс. 8 ч"),
                               QCoreApplication::translate("AnalysisWindow", "Порог 1"),
                               QCoreApplication::translate("AnalysisWindow", "Порог 2"),
                               QCoreApplication::translate("AnalysisWindow", "Эпизодов"),
                               QCoreApplication::translate("AnalysisWindow", "Первое"),
                               QCoreApplication::translate("AnalysisWindow", "Последнее"),
                               QCoreApplication::translate("AnalysisWindow", "Часов"),
                               QCoreApplication::translate("AnalysisWindow", "Предел")});
    horizontalHeaderItem(Stel15Column)
        ->setToolTip(QCoreApplication::translate(
            "AnalysisWindow", "Наибольшее среднее за 15 минут от момента показания; время без данных считается нулём"));
    horizontalHeaderItem(Twa8Column)
        ->setToolTip(QCoreApplication::translate(
            "AnalysisWindow", "Наибольшее среднее за 8 часов от момента показания; время без данных считается нулём"));
    horizontalHeaderItem(HoursColumn)
        ->setToolTip(QCoreApplication::translate("AnalysisWindow", "Время, покрытое показаниями"));
    horizontalHeaderItem(LimitColumn)
        ->setToolTip(QCoreApplication::translate(
            "AnalysisWindow", "Предел вещества: значения выше него выделяются красным. Пусто — без предела"));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_ && item->column() == LimitColumn)
            Q_EMIT LimitEdited(item->row(), item->text().trimmed());
    });
}

void FiguresTable::Show(const TableAnalysis& analysis, const Limits& limits)
{
    analysis_ = &analysis;
    filling_ = true;
    const QChar point = SystemDecimalPoint();
    setRowCount(int(analysis.substances.size()));
    for (int r = 0; r < rowCount(); ++r) {
        const SubstanceAnalysis& s = analysis.substances[std::size_t(r)];
        const Figures& f = s.figures;
        QTableWidgetItem* name = Item(s.rows.name, false);
        name->setIcon(Swatch(SubstanceColor(r)));
        setItem(r, NameColumn, name);
        setItem(r, ReadingsColumn, Item(QString::number(f.readings), true));
        setItem(r, FailuresColumn, Item(QString::number(f.failures), true));
        setItem(r, MinColumn, Item(FigureText(f.min, point), true));
        setItem(r, MaxColumn, Item(FigureText(f.max, point), true));
        setItem(r, MeanColumn, Item(FigureText(f.mean, point), true));
        setItem(r, Stel15Column, Item(FigureText(f.stel15Max, point), true));
        setItem(r, Twa8Column, Item(FigureText(f.twa8Max, point), true));
        setItem(r, Threshold1Column, Item(QString::number(f.threshold1), true));
        setItem(r, Threshold2Column, Item(QString::number(f.threshold2), true));
        setItem(r, EpisodesColumn, Item(QString::number(f.episodes), true));
        setItem(r, FirstColumn, Item(TimeText(f.first), false));
        setItem(r, LastColumn, Item(TimeText(f.last), false));
        setItem(r, HoursColumn, Item(FigureText(f.hours, point), true));
        QTableWidgetItem* limit = Item(QString(), true);
        if (LimitKeyProblem(s.rows.name).isEmpty())
            limit->setFlags(limit->flags() | Qt::ItemIsEditable);
        else
            limit->setToolTip(QCoreApplication::translate("AnalysisWindow", "Предел не задать: %1")
                                  .arg(LimitKeyProblem(s.rows.name)));
        setItem(r, LimitColumn, limit);
    }
    filling_ = false;
    ShowLimits(limits);
    resizeColumnsToContents();
    // As tall as its rows (a few substances), so the episodes get the rest.
    const int rows = std::clamp(rowCount(), 3, 12);
    setMaximumHeight(horizontalHeader()->sizeHint().height() + rows * verticalHeader()->defaultSectionSize()
                     + horizontalScrollBar()->sizeHint().height() + 2 * frameWidth() + 2);
}

void FiguresTable::ShowLimits(const Limits& limits)
{
    if (!analysis_)
        return;
    filling_ = true;
    const QChar point = SystemDecimalPoint();
    const Column levels[] = {MinColumn, MaxColumn, MeanColumn, Stel15Column, Twa8Column};
    for (int r = 0; r < rowCount(); ++r) {
        const SubstanceAnalysis& s = analysis_->substances[std::size_t(r)];
        const Figures& f = s.figures;
        const SubstanceLimits limit = LimitsOf(limits, s.rows.name);
        item(r, LimitColumn)->setText(limit.twa8 ? LimitText(*limit.twa8, point) : QString());
        const std::optional<double> figures[] = {f.min, f.max, f.mean, f.stel15Max, f.twa8Max};
        const std::optional<double> against[] = {std::nullopt, limit.ceiling, std::nullopt, limit.stel15, limit.twa8};
        for (int k = 0; k < 5; ++k) {
            QTableWidgetItem* cell = item(r, levels[k]);
            const bool over = AboveLimit(figures[k], against[k]);
            cell->setText(FigureText(figures[k], point, against[k]));
            cell->setForeground(over ? QBrush(OverLimitColor()) : QBrush());
            QFont font = cell->font();
            font.setBold(over);
            cell->setFont(font);
        }
    }
    filling_ = false;
}

}  // namespace analysis
