#pragma once
// Colours of the analysis charts, shared by the window and the report. Substances get
// clearly distinct colours from a qualitative palette (after Okabe and Ito, with the
// reds, oranges and yellows left out, so those always mean a threshold or a failure);
// past ten substances the colours come round again with a dashed, dotted or
// dash-dotted line.
#include "analysis/Readings.h"

#include <QColor>

namespace analysis {

inline constexpr int kPaletteSize = 10;

QColor SubstanceColor(int index);
Qt::PenStyle SubstanceLineStyle(int index);

// The table's colours: «Порог 1» yellow, «Порог 2» red, «Отказ» orange.
inline QColor MarkColor(Mark mark) { return mark == Mark::Threshold2 ? QColor(255, 0, 0) : QColor(255, 255, 0); }
inline QColor FailureColor() { return QColor(255, 128, 0); }
// The marks as the background of a printed cell: light enough that black text stays
// readable on a greyscale print (the text names the threshold as well).
inline QColor MarkTint(Mark mark) { return mark == Mark::Threshold2 ? QColor(255, 176, 176) : QColor(255, 244, 150); }
// Figures above their limit.
inline QColor OverLimitColor() { return QColor(204, 0, 0); }
// The sign before a figure above its limit, so that it reads without colour.
inline const QString kOverLimitSign = QStringLiteral("▲");

}  // namespace analysis
