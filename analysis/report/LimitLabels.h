#pragma once
// How limits and figures with their unit read, the same in the window and the report:
// "8 ч (СВ)", "15 мин", "потолок"; "50 мг/м³".
#include "analysis/Limits.h"
#include "analysis/report/TracePainter.h"

#include <QChar>
#include <QString>

#include <utility>
#include <vector>

namespace analysis {

// The kind of a limit in a few words: "предел 8 ч (СВ)", "предел 15 мин", "потолок".
QString LimitKindName(LimitKind kind);
// A value followed by its unit when there is one.
QString WithUnit(const QString& figure, const QString& unit);
// "предел 8 ч (СВ) 50 мг/м³".
QString LimitLabel(LimitKind kind, double value, const QString& unit, QChar decimalPoint);
// The limits a substance has, in the order 8-hour, 15-minute, ceiling.
std::vector<std::pair<LimitKind, double>> LimitList(const SubstanceLimits& limits);

}  // namespace analysis
