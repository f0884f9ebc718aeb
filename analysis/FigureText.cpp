/*
 * Turns figures, times and durations into text for display. The number overloads all end in the
 * first one, which rounds, trims and then sets the decimal separator; missing and non-finite
 * values become the dash.
 */
#include "analysis/FigureText.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

// At least three significant digits: 0.00208 is not "0".
int DecimalsFor(double value, int decimals)
{
    const double magnitude = std::fabs(value);
    // For 0.00208 the logarithm is about -2.68, its floor -3, so 2 + 3 = 5 decimals are kept.
    if (magnitude > 0 && magnitude < 1)
        decimals = std::max(decimals, 2 - int(std::floor(std::log10(magnitude))));
    // The cap means a value too small for 15 decimals reads as 0.
    return std::min(decimals, 15);
}

}  // namespace

QString FigureText(double value, QChar decimalPoint, int decimals)
{
    if (!std::isfinite(value))
        return kNoFigure;
    QString text = QString::number(value, 'f', DecimalsFor(value, decimals));
    // Zeros are trimmed only after a point, so a whole 100 keeps its own.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // Trimming "-0.00" leaves this.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    // Comes last, because the trimming above looks for a point.
    text.replace(u'.', decimalPoint);
    return text;
}

QString FigureText(const std::optional<double>& value, QChar decimalPoint, int decimals)
{
    return value ? FigureText(*value, decimalPoint, decimals) : kNoFigure;
}

QString FigureText(const std::optional<double>& value, QChar decimalPoint, const std::optional<double>& limit)
{
    // Written as a negated comparison so that a NaN on either side also takes the ordinary path.
    if (!value || !limit || !(*value > *limit))
        return FigureText(value, decimalPoint);
    // Digits enough that the text itself reads as over the limit: 50.004 over 50 is
    // "50.004", not "50".
    for (int decimals = 2; decimals < 15; ++decimals) {
        const QString text = FigureText(*value, u'.', decimals);
        if (text.toDouble() > *limit)
            return QString(text).replace(u'.', decimalPoint);
    }
    // Reached when the excess does not show within 14 decimals.
    return FigureText(*value, decimalPoint, 15);
}

QString TimeText(const std::optional<Seconds>& t) { return t ? FormatTableTime(*t) : kNoFigure; }

QString DurationText(Seconds span)
{
    // A negative span reads as 0 seconds.
    if (span < kMinute)
        return QCoreApplication::translate("FigureText", "%1 с").arg(std::max<Seconds>(span, 0));
    const Seconds minutes = span / kMinute;
    if (minutes < 60)
        return span % kMinute
            ? QCoreApplication::translate("FigureText", "%1 мин %2 с").arg(minutes).arg(span % kMinute)
            : QCoreApplication::translate("FigureText", "%1 мин").arg(minutes);
    const Seconds hours = minutes / 60;
    // Seconds are dropped from one hour up and minutes from 48 hours up: 7530 s reads "2 ч 05 мин"
    // and 180000 s "2 сут 2 ч".
    if (hours < 48)
        return QCoreApplication::translate("FigureText", "%1 ч %2 мин")
            .arg(hours)
            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return QCoreApplication::translate("FigureText", "%1 сут %2 ч").arg(hours / 24).arg(hours % 24);
}

QStringList EpisodeColumnCaptions()
{
    return {QCoreApplication::translate("Episodes", "Вещество"),     QCoreApplication::translate("Episodes", "Порог"),
            QCoreApplication::translate("Episodes", "Начало"),       QCoreApplication::translate("Episodes", "Конец"),
            QCoreApplication::translate("Episodes", "Длительность"), QCoreApplication::translate("Episodes", "Пик"),
            QCoreApplication::translate("Episodes", "Показаний")};
}

}  // namespace analysis
