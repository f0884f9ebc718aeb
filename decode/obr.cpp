#include "decode/obr.h"

#include "decode/ArchiveLines.h"
#include "decode/ArchiveRecord.h"

obr::obr(ObrViewer& viewer, std::shared_ptr<SyncChannel> sync, RunGate gate, QObject* parent)
    : QThread(parent), viewer_(viewer), sync_(std::move(sync)), gate_(std::move(gate))
{}

void obr::run()
{
    QStringList lines;
    if (!sync_->Call([&] { lines = viewer_.TakeLines(); }))
        return;

    const QChar decimalPoint = SystemDecimalPoint();
    TableRows pending;
    pending.reserve(kBatchLines);
    int pendingSteps = 0;

    // Hands the rows decoded so far and their progress steps over in one call. False
    // when the viewer is gone.
    auto flush = [&] {
        if (pendingSteps == 0 && pending.empty())
            return true;
        const bool delivered = sync_->Call([&] {
            if (pendingSteps > 0)
                viewer_.StepProgress(pendingSteps);
            if (!pending.empty())
                viewer_.PutRows(pending);
        });
        pending.clear();
        pendingSteps = 0;
        return delivered;
    };

    // The last line closes the download ("System info").
    ArchiveLineWalk walk(lines, true, decimalPoint);
    while (!walk.AtEnd()) {
        if (!gate_.Running()) {
            flush();
            return;
        }
        ++pendingSteps;
        const LineKind kind = walk.Next(pending);
        if (kind == LineKind::NotRecord) {
            // Text this download did not write: keep what came before it, say nothing.
            flush();
            return;
        }
        if (kind == LineKind::Row) {
            // A stop seen after a record's row (even the last one) means no "done" and no chart.
            if (!gate_.Running()) {
                flush();
                return;
            }
        }
        if (pendingSteps >= kBatchLines && !flush())
            return;
    }
    // A stop that came while the last rows were being shown still counts.
    if (!flush() || !gate_.Running())
        return;
    sync_->Call([&] {
        viewer_.ShowDone();
        viewer_.StartChart();
    });
}
