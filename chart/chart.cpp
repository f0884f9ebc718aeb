#include "chart/chart.h"

#include "chart/ChartPoints.h"

#include <algorithm>
#include <iterator>

chart::chart(ChartViewer& viewer, std::shared_ptr<SyncChannel> sync, QObject* parent)
    : QThread(parent), viewer_(viewer), sync_(std::move(sync))
{
}

void chart::run()
{
    std::vector<ChartRow> rows;
    if (!sync_->Call([&] { rows = viewer_.TakeRows(); }))
        return;
    ChartPointsResult result = BuildChartPoints(rows);
    rows = {};

    std::vector<ChartPoint>& points = result.points;
    if (points.size() <= kPointsPerCall) {
        if (!points.empty() && !sync_->Call([&] { viewer_.AddPoints(points); }))
            return;
    } else {
        for (std::size_t from = 0; from < points.size(); from += kPointsPerCall) {
            const std::size_t to = std::min(points.size(), from + kPointsPerCall);
            const std::vector<ChartPoint> chunk(std::make_move_iterator(points.begin() + std::ptrdiff_t(from)),
                                                std::make_move_iterator(points.begin() + std::ptrdiff_t(to)));
            if (!sync_->Call([&] { viewer_.AddPoints(chunk); }))
                return;
        }
    }
    // A row that did not read as a number ends the pass short: the button keeps "Стоп".
    if (result.reachedEnd)
        sync_->Call([&] { viewer_.ResetReadButton(); });
}
