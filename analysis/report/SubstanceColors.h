#pragma once
// Colours of the analysis charts. Substances get dark, distinct colours that keep
// clear of the table's mark colours, so a yellow, red or orange mark always means
// a threshold or a failure.
#include "analysis/Readings.h"

#include <QColor>

namespace analysis {

QColor SubstanceColor(int index);

// The table's colours: «Порог 1» yellow, «Порог 2» red, «Отказ» orange.
inline QColor MarkColor(Mark mark) { return mark == Mark::Threshold2 ? QColor(255, 0, 0) : QColor(255, 255, 0); }
inline QColor FailureColor() { return QColor(255, 128, 0); }
// Figures above their limit.
inline QColor OverLimitColor() { return QColor(204, 0, 0); }

}  // namespace analysis
