/*
 * Computes the exposure figures of one substance over a period that includes its start but not its
 * end. Counts and statistics come from the rows themselves, while hours, shift averages and
 * 15-minute peaks come from the spans of time those rows hold. The rows must be in time order, as
 * the bounds are found by binary search. The shifts are worked out first, because the 15-minute
 * search takes its ranges from them and its results are written back into them.
 */
#include "analysis/Exposure.h"

#include <algorithm>

namespace analysis {

namespace {

// The first sample at or after t.
std::size_t FirstAtOrAfter(const std::vector<Sample>& samples, Seconds t)
{
    // Gives samples.size() when all rows are earlier, so callers check the index before using it.
    return std::size_t(std::lower_bound(samples.begin(), samples.end(), t,
                                        [](const Sample& s, Seconds time) { return s.time < time; }) -
                       samples.begin());
}

void CountRows(const std::vector<Sample>& samples, TimeRange period, Figures* f)
{
    long double sum = 0;
    for (std::size_t i = FirstAtOrAfter(samples, period.from); i < samples.size() && samples[i].time < period.to;
         ++i) {
        const Sample& s = samples[i];
        // A failure is only counted; its value and time stay out of the mean, the extremes and the
        // first and last readings.
        if (s.failure) {
            ++f->failures;
            continue;
        }
        ++f->readings;
        if (s.mark == Mark::Threshold1)
            ++f->threshold1;
        else if (s.mark == Mark::Threshold2)
            ++f->threshold2;
        sum += s.value;
        if (!f->min || s.value < *f->min)
            f->min = s.value;
        if (!f->max || s.value > *f->max)
            f->max = s.value;
        if (!f->first)
            f->first = s.time;
        f->last = s.time;
    }
    if (f->readings > 0)
        f->mean = double(sum / f->readings);
}

// One shift's sums as the spans are walked.
struct OpenShift {
    ShiftSpan span;
    long double integral = 0;
    // Seconds held by readings and by failures, kept apart so that failed time does not enter the
    // measured mean.
    Seconds held = 0, failed = 0;
};

ShiftFigures CloseShift(const std::vector<Sample>& samples, const OpenShift& open, TimeRange period)
{
    ShiftFigures f;
    f.start = open.span.start;
    f.end = open.span.end;
    // Time not held by a reading adds nothing here: 4 hours at 10 give a twa8 of 5, while the
    // measured mean is 10.
    f.twa8 = double(open.integral / (long double)kShiftWindow);
    f.hours = double(open.held) / double(kHour);
    f.failureHours = double(open.failed) / double(kHour);
    if (open.held > 0)
        f.measuredMean = double(open.integral / (long double)open.held);
    // The shift may reach beyond the period, so readings are taken from the overlap only, although
    // start and end above stay the shift's own.
    const TimeRange inside{std::max(open.span.start, period.from), std::min(open.span.end, period.to)};
    for (std::size_t i = FirstAtOrAfter(samples, inside.from); i < samples.size() && samples[i].time < inside.to;
         ++i) {
        if (samples[i].failure)
            continue;
        ++f.readings;
        if (!f.max || samples[i].value > *f.max)
            f.max = samples[i].value;
    }
    return f;
}

// Each shift in which the substance holds time within the period, in time order.
std::vector<ShiftFigures> ShiftsOf(const std::vector<Sample>& samples, const std::vector<HeldSpan>& spans,
                                   TimeRange period, const ShiftPlan& plan)
{
    std::vector<ShiftFigures> shifts;
    std::optional<OpenShift> open;
    for (const HeldSpan& span : spans) {
        // A hold may cross from one shift into the next.
        for (Seconds t = span.start; t < span.end;) {
            const std::optional<ShiftSpan> shift = ShiftAt(plan, t);
            if (!shift) {
                // Time between shifts is left out of all sums. The loop moves on only if this
                // start lies after t.
                t = NextShiftStart(plan, t);
                continue;
            }
            // Spans come in time order, so a shift with another start means the open one is
            // complete.
            if (!open || open->span.start != shift->start) {
                if (open)
                    shifts.push_back(CloseShift(samples, *open, period));
                open = OpenShift{*shift};
            }
            // Where shifts meet at 14:00, a hold from 13:50 to 14:10 gives ten minutes to each.
            const Seconds end = std::min(span.end, shift->end);
            if (span.failed) {
                open->failed += end - t;
            } else {
                open->held += end - t;
                open->integral += (long double)span.value * (long double)(end - t);
            }
            t = end;
        }
    }
    // No later span comes to close the last shift.
    if (open)
        shifts.push_back(CloseShift(samples, *open, period));
    return shifts;
}

}  // namespace

bool TakesPartIn(const std::vector<Sample>& samples, TimeRange period)
{
    const std::size_t i = FirstAtOrAfter(samples, period.from);
    if (i < samples.size() && samples[i].time < period.to)
        return true;
    // Only the row before the period may hold into it.
    return i > 0 && samples[i - 1].time + HoldOf(samples, i - 1) > period.from;
}

Figures CountFigures(const std::vector<Sample>& samples, TimeRange period)
{
    Figures f;
    CountRows(samples, period, &f);
    return f;
}

Figures ComputeFigures(const std::vector<Sample>& samples, TimeRange period, const ShiftPlan& plan)
{
    Figures f;
    CountRows(samples, period, &f);
    const std::vector<HeldSpan> spans = HeldSpansOf(samples, period);
    f.shifts = ShiftsOf(samples, spans, period, plan);
    Seconds held = 0, failed = 0;
    std::optional<Seconds> firstHeld, lastHeld;
    for (const HeldSpan& span : spans) {
        if (span.failed) {
            failed += span.Length();
        } else {
            held += span.Length();
            if (!firstHeld)
                firstHeld = span.start;
            lastHeld = span.end;
        }
    }
    f.hours = double(held) / double(kHour);
    f.failureHours = double(failed) / double(kHour);
    // The 15-minute figure of the period and of each shift (windows wholly inside it)
    // in one pass.
    std::vector<StartRange> ranges;
    // Shifts shorter than 15 minutes get no range, so range r need not be shift r; this maps one
    // to the other.
    std::vector<std::size_t> rangeShift;
    for (std::size_t k = 0; k < f.shifts.size(); ++k)
        if (f.shifts[k].end - f.shifts[k].start >= kShortWindow) {
            // The range holds window starts, not times covered: a shift from 06:00 to 14:00 allows
            // starts from 06:00 to 13:45.
            ranges.push_back({f.shifts[k].start, f.shifts[k].end - kShortWindow});
            rangeShift.push_back(k);
        }
    std::vector<std::optional<WindowPeak>> rangePeaks;
    // A reading before the period may hold into it, so held time counts even without a row inside.
    const bool anyReading = f.readings > 0 || held > 0;
    // Starts reach back 15 minutes before the first held second, so a window may cover held time
    // only in part. With nothing held, the bounds 1 and 0 are the wrong way round and leave no
    // start to try.
    const std::optional<WindowPeak> peak =
        HighestWindow(spans, kShortWindow, firstHeld ? *firstHeld - kShortWindow : 1, firstHeld ? *lastHeld : 0,
                      ranges, &rangePeaks);
    for (std::size_t r = 0; r < ranges.size(); ++r)
        if (rangePeaks[r]) {
            f.shifts[rangeShift[r]].stel15Max = rangePeaks[r]->average;
            f.shifts[rangeShift[r]].stel15At = rangePeaks[r]->start;
        }
    // With failures alone, the period's 15-minute and 8-hour figures stay empty rather than 0; the
    // failed hours and the shifts are already filled in.
    if (!anyReading)
        return f;
    if (peak) {
        f.stel15Max = peak->average;
        f.stel15At = peak->start;
    } else {
        f.stel15Max = 0;  // readings that hold no time: the next row comes the same second
        f.stel15At = f.first;
    }
    // The strict comparison keeps the earliest shift when several share the highest value. If no
    // shift holds any time, the figure stays empty.
    for (const ShiftFigures& s : f.shifts)
        if (!f.twa8Max || s.twa8 > *f.twa8Max) {
            f.twa8Max = s.twa8;
            f.twa8At = s.start;
        }
    return f;
}

}  // namespace analysis
