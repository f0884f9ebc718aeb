#include "analysis/Episodes.h"

#include "analysis/Exposure.h"

#include <algorithm>

namespace analysis {

std::vector<Episode> FindEpisodes(const std::vector<Sample>& samples, int substance)
{
    std::vector<Episode> episodes;
    bool open = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        if (s.failure || s.mark == Mark::None) {
            open = false;
            continue;
        }
        if (open && s.time - samples[i - 1].time <= kMaxHold) {
            Episode& e = episodes.back();
            e.level = std::max(e.level, s.mark);
            e.end = s.time;
            e.peak = std::max(e.peak, s.value);
            e.rows.push_back(s.row);
            continue;
        }
        episodes.push_back({substance, s.mark, s.time, s.time, s.value, {s.row}});
        open = true;
    }
    return episodes;
}

}  // namespace analysis
