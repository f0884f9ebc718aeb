/*
 * Chooses round steps for value and time axes, lists the time ticks and labels them. A step is the
 * smallest round one not below span divided by parts; time steps beyond a day use the value rule,
 * counted in days.
 */
#include "analysis/AxisSteps.h"

#include <array>
#include <cmath>

namespace analysis {

double NiceValueStep(double span, int parts)
{
    if (!(span > 0) || !std::isfinite(span) || parts < 1)
        return 1;
    const double raw = span / parts;
    // For a span of 730 in 10 parts, raw is 73 and power 10; 10, 20 and 50 are too small, so the
    // step is 100.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * power >= raw)
            return m * power;
    return 10 * power;
}

Seconds NiceTimeStep(Seconds span, int parts)
{
    // Must stay in ascending order, since the first step large enough is taken.
    static constexpr std::array<Seconds, 18> kSteps = {
        1,       2,           5,           10,           15,           30,
        kMinute, 2 * kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute,
        kHour,   2 * kHour,   3 * kHour,   6 * kHour,    12 * kHour,   kDay};
    if (span <= 0 || parts < 1)
        return kMinute;
    const double raw = double(span) / parts;
    for (const Seconds step : kSteps)
        if (double(step) >= raw)
            return step;
    // Whole days beyond: 1, 2, 5, 10, 20, 50 … days.
    const double days = NiceValueStep(raw / kDay * parts, parts);
    return Seconds(std::max(1.0, std::round(days))) * kDay;
}

std::vector<Seconds> TimeTicks(Seconds from, Seconds to, Seconds step)
{
    std::vector<Seconds> ticks;
    if (step <= 0 || to < from)
        return ticks;
    // Round up to the next multiple, for negative times too.
    Seconds t = from / step * step;
    // Division truncates towards zero: with a step of 60, 90 gives 60 and moves up to 120, while
    // -90 gives -60, which is already inside.
    if (t < from)
        t += step;
    // The cap bounds the list when the step is tiny against the span.
    for (; t <= to && ticks.size() < 1000; t += step)
        ticks.push_back(t);
    return ticks;
}

QString TimeTickLabel(Seconds t, Seconds step, bool withDate)
{
    const QString full = FormatTableTime(t);  // DD.MM.YYYY HH:MM:SS
    const QString date = full.left(10);
    if (step % kDay == 0)
        return date;
    const QString clock = step < kMinute ? full.mid(11) : full.mid(11, 5);
    return withDate ? clock + u'\n' + date : clock;
}

}  // namespace analysis
