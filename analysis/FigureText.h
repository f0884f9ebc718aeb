#pragma once
// Figures as people read them: rounded to hundredths, or to three significant digits
// below 1, with trailing zeros dropped and the given decimal separator (the system's in
// the window, the report and the command line's table), a dash for a figure that does
// not exist.
#include "common/DateTimeText.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

namespace analysis {

inline const QString kNoFigure = QStringLiteral("—");

QString FigureText(double value, QChar decimalPoint, int decimals = 2);
QString FigureText(const std::optional<double>& value, QChar decimalPoint, int decimals = 2);
// A figure held against a limit: one over it keeps the digits that show it is over.
QString FigureText(const std::optional<double>& value, QChar decimalPoint, const std::optional<double>& limit);
QString TimeText(const std::optional<Seconds>& t);  // DD.MM.YYYY HH:MM:SS or the dash
// "2 ч 05 мин", "15 мин", "40 с", "0 с".
QString DurationText(Seconds span);

// The captions of the episodes table, shared by the analysis window and the report:
// substance, threshold, start, end, duration, peak, readings.
QStringList EpisodeColumnCaptions();

}  // namespace analysis
