#include "chart/chart.h"

#include "chart/ChartPoints.h"

#include <algorithm>
#include <iterator>

chart::chart(ChartViewer& viewer, std::shared_ptr<SyncChannel> sync, QObject* parent)
    : QThread(parent), viewer_(viewer), sync_(std::move(sync))
{}

void chart::run()
{
    // The table as it is now: shared where the viewer can, else copied.
    std::shared_ptr<const TableRows> table;
    std::vector<ChartRow> rows;
    if (!sync_->Call([&] {
            table = viewer_.ShareRows();
            if (!table)
                rows = viewer_.TakeRows();
        }))
        return;

    bool reachedEnd = true;
    if (table) {
        // Built as the chart keeps them and handed over whole: one call, one paint. The
        // table is let go on the viewer's thread, the only one that changes it, so that
        // the viewer knows for sure when nobody holds it any more.
        ChartPointListsResult result = BuildChartPointLists(*table);
        reachedEnd = result.reachedEnd;
        if (!sync_->Call([&] {
                table.reset();
                if (!result.lists.xy.isEmpty())
                    viewer_.AddPointLists(result.lists);
            }))
            return;
    } else {
        ChartPointsResult result = BuildChartPoints(rows);
        rows = {};
        reachedEnd = result.reachedEnd;
        std::vector<ChartPoint>& points = result.points;
        for (std::size_t from = 0; from < points.size(); from += kPointsPerCall) {
            const std::size_t to = std::min(points.size(), from + kPointsPerCall);
            const bool whole = from == 0 && to == points.size();
            const std::vector<ChartPoint> chunk = whole
                ? std::vector<ChartPoint>()
                : std::vector<ChartPoint>(std::make_move_iterator(points.begin() + std::ptrdiff_t(from)),
                                          std::make_move_iterator(points.begin() + std::ptrdiff_t(to)));
            if (!sync_->Call([&] { viewer_.AddPoints(whole ? points : chunk); }))
                return;
        }
    }
    // A row that did not read as a number ends the pass short: the button keeps "Стоп".
    if (reachedEnd)
        sync_->Call([&] { viewer_.ResetReadButton(); });
}
