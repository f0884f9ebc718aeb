#pragma once
// Cells of the analysis window's tables: read-only items, and figures shown against
// their limit (over it: ▲, bold and red, with digits enough to read as over).
#include "analysis/FigureText.h"
#include "analysis/Limits.h"
#include "analysis/report/SubstanceColors.h"
#include "common/DecimalNumber.h"

#include <QTableWidgetItem>

namespace analysis {

inline QTableWidgetItem* ReadOnlyItem(const QString& text, bool number)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

inline void ShowFigure(QTableWidgetItem* item, const std::optional<double>& figure, const std::optional<double>& limit)
{
    const bool over = AboveLimit(figure, limit);
    const QString text = FigureText(figure, SystemDecimalPoint(), limit);
    item->setText(over ? kOverLimitSign + u' ' + text : text);
    item->setForeground(over ? QBrush(OverLimitColor()) : QBrush());
    QFont font = item->font();
    font.setBold(over);
    item->setFont(font);
}

}  // namespace analysis
