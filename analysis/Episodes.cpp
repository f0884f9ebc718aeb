/*
 * Finds threshold episodes in one forward pass over a substance's rows, which must be in time
 * order. A marked reading extends the newest episode or starts another.
 */
#include "analysis/Episodes.h"

#include <algorithm>

namespace analysis {

std::vector<Episode> FindEpisodes(const std::vector<Sample>& samples, int substance, TimeRange period)
{
    std::vector<Episode> episodes;
    bool open = false;
    const auto heldUntil = [&](std::size_t i) { return std::min(samples[i].time + HoldOf(samples, i), period.to); };
    std::size_t previous = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        if (!period.Contains(s.time))
            continue;
        if (s.failure || s.mark == Mark::None) {
            open = false;
        } else if (open && s.time - samples[previous].time <= kMaxHold) {
            Episode& e = episodes.back();
            e.level = std::max(e.level, s.mark);
            e.end = s.time;
            // Measured afresh from the start, not summed: a run begun at 0 whose last reading
            // comes at 60 and holds 10 s lasts 70.
            e.duration = heldUntil(i) - e.start;
            e.peak = std::max(e.peak, s.value);
            e.rows.push_back(s.row);
        } else {
            episodes.push_back({substance, s.mark, s.time, s.time, heldUntil(i) - s.time, s.value, {s.row}});
            open = true;
        }
        previous = i;
    }
    return episodes;
}

}  // namespace analysis
