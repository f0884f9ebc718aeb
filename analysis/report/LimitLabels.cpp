/*
 * Turns limits into the text and the list that charts, legends and tables work with. LimitLabel
 * puts the kind's name before the figure and unit, while LimitList flattens the optional limits
 * into pairs, so a caller loops over just those that are set and gets an empty list when there are
 * none.
 */
#include "analysis/report/LimitLabels.h"

#include <QCoreApplication>

namespace analysis {

QString LimitKindName(LimitKind kind)
{
    switch (kind) {
    case LimitKind::Twa8: return QCoreApplication::translate("LimitLabels", "предел 8 ч (СВ)");
    case LimitKind::Stel15: return QCoreApplication::translate("LimitLabels", "предел 15 мин");
    case LimitKind::Ceiling: return QCoreApplication::translate("LimitLabels", "потолок");
    }
    return {};
}

QString WithUnit(const QString& figure, const QString& unit)
{
    // The no-break space keeps the figure and its unit on one line when the text is wrapped.
    return unit.isEmpty() ? figure : figure + QChar(0x00A0) + unit;
}

QString LimitLabel(LimitKind kind, double value, const QString& unit, QChar decimalPoint)
{
    return LimitKindName(kind) + u' ' + WithUnit(LimitText(value, decimalPoint), unit);
}

std::vector<std::pair<LimitKind, double>> LimitList(const SubstanceLimits& limits)
{
    std::vector<std::pair<LimitKind, double>> list;
    if (limits.twa8)
        list.emplace_back(LimitKind::Twa8, *limits.twa8);
    if (limits.stel15)
        list.emplace_back(LimitKind::Stel15, *limits.stel15);
    if (limits.ceiling)
        list.emplace_back(LimitKind::Ceiling, *limits.ceiling);
    return list;
}

}  // namespace analysis
