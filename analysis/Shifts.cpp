/*
 * Maps times to shifts that repeat daily and converts a shift plan to and from its text. A plan
 * read here has a start within the day and a length of at most one day, so the shifts of
 * neighbouring days do not overlap. ShiftAt and NextShiftStart both find the latest start not
 * after t by floored division, and differ in what they take from it.
 */
#include "analysis/Shifts.h"

#include "common/Blanks.h"

namespace analysis {

namespace {

// Rounds down where plain division rounds towards zero: -1 second over a day gives 0 - 1 = -1, the
// day before.
Seconds FloorDiv(Seconds a, Seconds b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// "HH:MM", hours 0–24 (24 only as 24:00), one or two digits each.
std::optional<Seconds> ReadClock(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon < 1 || colon > 2 || text.size() - colon - 1 < 1 || text.size() - colon - 1 > 2)
        return std::nullopt;
    int fields[2] = {0, 0};
    const QStringView parts[2] = {text.first(colon), text.sliced(colon + 1)};
    for (int k = 0; k < 2; ++k)
        for (const QChar c : parts[k]) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            fields[k] = fields[k] * 10 + (c.unicode() - u'0');
        }
    if (fields[1] > 59 || fields[0] > 24 || (fields[0] == 24 && fields[1] != 0))
        return std::nullopt;
    return fields[0] * kHour + fields[1] * kMinute;
}

QString ClockText(Seconds t)
{
    return QStringLiteral("%1:%2").arg(t / kHour, 2, 10, QLatin1Char('0')).arg(t % kHour / kMinute, 2, 10,
                                                                              QLatin1Char('0'));
}

}  // namespace

std::optional<ShiftPlan> ReadShiftPlan(QStringView text)
{
    text = TrimBlanks(text);
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0)
        return std::nullopt;
    const std::optional<Seconds> start = ReadClock(TrimBlanks(text.first(dash)));
    const std::optional<Seconds> end = ReadClock(TrimBlanks(text.sliced(dash + 1)));
    if (!start || !end || *start == kDay)
        return std::nullopt;
    ShiftPlan plan;
    plan.start = *start;
    // 22:00-06:00 gives 6 + 24 - 22 = 8 hours; equal times give 24, never 0.
    plan.length = *end > *start ? *end - *start : *end + kDay - *start;
    return plan;
}

QString ShiftPlanText(const ShiftPlan& plan)
{
    const Seconds end = plan.start + plan.length;
    // Strictly greater, so an end at midnight prints as 24:00, while one at 30 hours prints as
    // 06:00.
    return ClockText(plan.start) + u'-' + ClockText(end > kDay ? end - kDay : end);
}

ShiftPlan ShiftPlanSetting(const SettingsStore& settings)
{
    return ReadShiftPlan(settings.ReadString(kAnalysisSection, kShiftKey, QString())).value_or(ShiftPlan{});
}

std::optional<ShiftSpan> ShiftAt(const ShiftPlan& plan, Seconds t)
{
    // With a 22:00 start, 03:00 floors to -1 day and so finds the shift begun the evening before.
    const Seconds start = FloorDiv(t - plan.start, kDay) * kDay + plan.start;
    if (t < start + plan.length)
        return ShiftSpan{start, start + plan.length};
    return std::nullopt;
}

Seconds NextShiftStart(const ShiftPlan& plan, Seconds t)
{
    // For t exactly on a start this gives the following day's start, never t itself.
    return FloorDiv(t - plan.start, kDay) * kDay + plan.start + kDay;
}

}  // namespace analysis
