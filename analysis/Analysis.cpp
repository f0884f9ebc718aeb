/*
 * Analyses a table substance by substance and reshapes finished analyses. Collected rows pass
 * through the figures and the episode search, and each episode points to its substance by index
 * into the result's substance list. Joining and filtering recompute no figures; they move or copy
 * what is there. Because that index is the only link, a step that drops or appends substances has
 * to renumber the episodes with them.
 */
#include "analysis/Analysis.h"

namespace analysis {

std::optional<Seconds> TableAnalysis::FirstReading() const
{
    // Stays empty when no substance has a reading; one with only failures has no first time and is
    // passed over.
    std::optional<Seconds> first;
    for (const SubstanceAnalysis& s : substances)
        if (s.figures.first && (!first || *s.figures.first < *first))
            first = s.figures.first;
    return first;
}

std::optional<Seconds> TableAnalysis::LastReading() const
{
    std::optional<Seconds> last;
    for (const SubstanceAnalysis& s : substances)
        if (s.figures.last && (!last || *s.figures.last > *last))
            last = s.figures.last;
    return last;
}

QStringList TableAnalysis::SubstanceNames() const
{
    QStringList names;
    for (const SubstanceAnalysis& s : substances)
        names.append(s.rows.name);
    return names;
}

TableAnalysis AnalyseRows(const TableRows& rows, std::size_t firstRow, const RowFilter& filter,
                          const ShiftPlan& shifts, bool figures)
{
    CollectedRows collected = CollectRows(rows, firstRow, filter);
    TableAnalysis result;
    result.skippedRows = collected.skippedRows;
    result.period = {filter.from, filter.to};
    result.shifts = shifts;
    const TimeRange period = result.period.Range();
    result.substances.reserve(collected.substances.size());
    for (SubstanceRows& substance : collected.substances) {
        // A substance left out here takes no index, so the numbering of the result has no gaps.
        if (!TakesPartIn(substance.samples, period))
            continue;
        SubstanceAnalysis s{std::move(substance), {}, {}};
        s.figures = figures ? ComputeFigures(s.rows.samples, period, shifts) : CountFigures(s.rows.samples, period);
        // The current size is the index this substance gets from the push below, so the search has
        // to come before that push.
        std::vector<Episode> episodes = FindEpisodes(s.rows.samples, int(result.substances.size()), period);
        // Neither figures function fills this count.
        s.figures.episodes = int(episodes.size());
        result.episodes.insert(result.episodes.end(), std::make_move_iterator(episodes.begin()),
                               std::make_move_iterator(episodes.end()));
        result.substances.push_back(std::move(s));
    }
    return result;
}

TableAnalysis JoinInstruments(std::vector<std::pair<QString, TableAnalysis>> analyses)
{
    TableAnalysis joined;
    for (std::size_t k = 0; k < analyses.size(); ++k) {
        auto& [instrument, analysis] = analyses[k];
        if (k == 0) {
            joined.period = analysis.period;
            joined.shifts = analysis.shifts;
        }
        // Taken before this analysis's substances are appended: with 3 already joined, its episode
        // of substance 1 becomes one of substance 4.
        const int offset = int(joined.substances.size());
        joined.skippedRows += analysis.skippedRows;
        for (SubstanceAnalysis& s : analysis.substances) {
            s.instrument = instrument;
            joined.substances.push_back(std::move(s));
        }
        for (Episode& e : analysis.episodes) {
            e.substance += offset;
            joined.episodes.push_back(std::move(e));
        }
    }
    return joined;
}

TableAnalysis KeepSubstances(const TableAnalysis& analysis, const QStringList& names)
{
    TableAnalysis kept;
    kept.skippedRows = analysis.skippedRows;
    kept.period = analysis.period;
    kept.shifts = analysis.shifts;
    // New index of each old substance, -1 for a dropped one. Keeping the last two of three gives
    // -1, 0, 1, so an episode of substance 2 moves to 1.
    std::vector<int> renumbered(analysis.substances.size(), -1);
    for (std::size_t i = 0; i < analysis.substances.size(); ++i) {
        if (!names.contains(analysis.substances[i].rows.name))
            continue;
        renumbered[i] = int(kept.substances.size());
        kept.substances.push_back(analysis.substances[i]);
    }
    for (const Episode& e : analysis.episodes) {
        if (renumbered[std::size_t(e.substance)] < 0)
            continue;
        kept.episodes.push_back(e);
        kept.episodes.back().substance = renumbered[std::size_t(e.substance)];
    }
    return kept;
}

}  // namespace analysis
