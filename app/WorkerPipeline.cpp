#include "app/WorkerPipeline.h"

#include "app/DownloadViewer.h"
#include "chart/ChartViewer.h"
#include "chart/chart.h"
#include "common/SyncChannel.h"
#include "decode/obr.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

// What one chart pass sees of the window: nothing once its table has gone, and the
// button only when giving it back cannot cut a running download short.
class ChartPassViewer : public ChartViewer {
public:
    ChartPassViewer(ChartViewer& window, std::function<bool()> current, std::function<bool()> mayResetButton)
        : window_(window), current_(std::move(current)), mayResetButton_(std::move(mayResetButton))
    {}
    std::vector<ChartRow> TakeRows() override { return current_() ? window_.TakeRows() : std::vector<ChartRow>(); }
    // The window's own ways for a large table (shared rows, point lists taken over)
    // are passed on: without them a million rows would be copied twice over.
    std::shared_ptr<const TableRows> ShareRows() override { return current_() ? window_.ShareRows() : nullptr; }
    void AddPoints(const std::vector<ChartPoint>& points) override
    {
        if (current_())
            window_.AddPoints(points);
    }
    void AddPointLists(ChartPointLists& lists) override
    {
        if (current_())
            window_.AddPointLists(lists);
    }
    void ResetReadButton() override
    {
        if (current_() && mayResetButton_())
            window_.ResetReadButton();
    }

private:
    ChartViewer& window_;
    std::function<bool()> current_;
    std::function<bool()> mayResetButton_;
};

bool IsRunningOrQueued(const QPointer<QThread>& thread) { return thread && !thread->isFinished(); }

}  // namespace

WorkerPipeline::WorkerPipeline(QObject* context, std::shared_ptr<std::atomic<bool>> running, PotokViewer& potokViewer,
                               ObrViewer& obrViewer, ChartViewer& chartViewer)
    : running_(std::move(running)),
      sync_(std::make_shared<SyncChannel>(context)),
      potokViewer_(potokViewer),
      obrViewer_(obrViewer),
      chartViewer_(chartViewer)
{}

WorkerPipeline::~WorkerPipeline() { Shutdown(); }

bool WorkerPipeline::StartDownload(const DownloadMaker& make)
{
    if (shutDown_)
        return false;
    // The previous download may still run when the caption came back by another road
    // (a chart pass reaching its end): it is no longer heard and would only keep the
    // port from the new one.
    downloadStop_.RequestStop();
    downloadStop_ = StopToken();
    ++chartGeneration_;
    const int generation = ++downloadGeneration_;
    downloadViewers_.push_back(std::make_unique<DownloadViewer>(
        potokViewer_, obrViewer_, [this, generation] { return generation == downloadGeneration_; }));
    QThread* download = make(*downloadViewers_.back(), sync_, RunGate(running_, downloadStop_));
    Adopt(download);
    decoding_.clear();
    // A stopped download still holds the port until the reply it asked for is in (at
    // most the read's 27.1 s), and one queued behind it has not even begun: the new one
    // opens the port only once the previous one has ended, and that one only after its
    // own predecessor.
    // Connected before looking, so an end that comes in between is not missed;
    // whichever road comes first starts it, once.
    if (download_) {
        QObject::connect(download_.data(), &QThread::finished, download, [download] {
            if (!download->isRunning() && !download->isFinished())
                download->start();
        });
    }
    const bool waits = download_ && !download_->isFinished();
    if (!waits)
        download->start();
    download_ = download;
    return waits;
}

void WorkerPipeline::StopDownload() { downloadStop_.RequestStop(); }

void WorkerPipeline::StartDecoding()
{
    if (shutDown_)
        return;
    // A download hands its lines over through its own viewer; lines put in Memo1 by other
    // means (the benchmark) are decoded straight into the window.
    ObrViewer& viewer = downloadViewers_.empty() ? obrViewer_ : *downloadViewers_.back();
    auto* pass = new obr(viewer, sync_, RunGate(running_, downloadStop_));
    Adopt(pass);
    decoding_ = pass;
    pass->start();
}

void WorkerPipeline::StartChart(bool fromDownload)
{
    if (shutDown_)
        return;
    const int generation = ++chartGeneration_;
    auto current = [this, generation] { return generation == chartGeneration_; };
    auto mayResetButton = [this, fromDownload] { return fromDownload || !DownloadInProgress(); };
    chartViewers_.push_back(std::make_unique<ChartPassViewer>(chartViewer_, current, mayResetButton));
    auto* pass = new chart(*chartViewers_.back(), sync_);
    Adopt(pass);
    pass->start();
}

void WorkerPipeline::TableReplaced() { ++chartGeneration_; }

void WorkerPipeline::Adopt(QThread* worker)
{
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    workers_.removeAll(nullptr);
    workers_.append(worker);
}

bool WorkerPipeline::WorkersRunning() const
{
    for (const QPointer<QThread>& w : workers_)
        if (w && w->isRunning())
            return true;
    return false;
}

bool WorkerPipeline::DownloadInProgress() const
{
    if (downloadStop_.StopRequested())
        return false;
    return IsRunningOrQueued(download_) || IsRunningOrQueued(decoding_);
}

void WorkerPipeline::Shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    *running_ = false;
    downloadStop_.RequestStop();
    // Releases every worker waiting for the window; their later calls do nothing.
    sync_->Close();
    QDeadlineTimer deadline(900);
    for (const QPointer<QThread>& w : workers_) {
        if (w)
            w->wait(deadline);
    }
    // A download queued behind another has not begun; it must never begin once the
    // window (its viewer and its Running flag) is gone.
    for (const QPointer<QThread>& w : workers_) {
        if (w && !w->isRunning() && !w->isFinished())
            delete w.data();
    }
}
