#pragma once
// The main window's worker threads and the rules that keep them apart: downloads
// (potok), their decoding passes (obr) and chart passes (chart). The window hands it
// its viewers and says what the operator asked for; the pipeline decides when a
// thread starts, which thread is still heard, and how they all end.
//
// - One download holds the port at a time: a new one opens it only once every earlier
//   download has ended (a stopped one lets in the reply on its way first).
// - A download is heard until the next Read; its decoding pass runs under its stop token.
// - A chart pass is heard while its table stands: a later Read, Open, Sort or chart pass
//   makes it stale. Only the download's own chart pass, or a pass while no download or
//   decoding runs, gives the Read/Stop button back.
// - At shutdown every worker is stopped and released, and waited for (within a second).
#include "common/RunGate.h"

#include <QList>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class ChartViewer;
class DownloadViewer;
class ObrViewer;
class PotokViewer;
class QObject;
class QThread;
class SyncChannel;

class WorkerPipeline {
public:
    // Makes a download thread (not started) for a viewer, a channel and a gate: the
    // window decides which port it opens and how.
    using DownloadMaker = std::function<QThread*(PotokViewer& viewer, std::shared_ptr<SyncChannel> sync, RunGate gate)>;

    // context: an object on the window's thread (the channel's calls run in its loop).
    // running: the window's Running flag, shared with the workers. The viewers are the
    // window's own; they must outlive the pipeline.
    WorkerPipeline(QObject* context, std::shared_ptr<std::atomic<bool>> running, PotokViewer& potokViewer,
                   ObrViewer& obrViewer, ChartViewer& chartViewer);
    ~WorkerPipeline();
    WorkerPipeline(const WorkerPipeline&) = delete;
    WorkerPipeline& operator=(const WorkerPipeline&) = delete;

    // The Read command: the previous download (if any) is stopped and no longer heard,
    // earlier chart passes go stale, and a new download starts once the port is free.
    // True when it has to wait for an earlier download to let go of the port (a stopped
    // one lets in the reply it asked for first: up to the read's 27 s).
    bool StartDownload(const DownloadMaker& make);
    // The Stop command: the latest download and its decoding pass end quietly.
    void StopDownload();
    // The latest download's hand-off: its decoding pass.
    void StartDecoding();
    // A chart pass over the table as it stands. fromDownload: started by the decoding
    // pass at the end of a download (the pass that gives the button back).
    void StartChart(bool fromDownload);
    // The table was replaced or reordered (Open, Sort): chart passes of the old one go stale.
    void TableReplaced();

    // Whether any worker is still running (tests, benchmarks).
    bool WorkersRunning() const;
    // Whether the latest download or its decoding pass has yet to end.
    bool DownloadInProgress() const;
    // Ends everything for good: the window is closing.
    void Shutdown();

private:
    void Adopt(QThread* worker);

    std::shared_ptr<std::atomic<bool>> running_;
    std::shared_ptr<SyncChannel> sync_;
    PotokViewer& potokViewer_;
    ObrViewer& obrViewer_;
    ChartViewer& chartViewer_;

    StopToken downloadStop_;      // the stop token of the latest download
    QPointer<QThread> download_;  // the latest download thread, until it is deleted
    QPointer<QThread> decoding_;  // the latest download's decoding pass
    int downloadGeneration_ = 0;  // counts Read commands
    int chartGeneration_ = 0;     // counts chart passes and table replacements
    // One per download and chart pass; kept for the window's life (a few bytes each)
    // since nothing tells when a worker's last call has gone.
    std::vector<std::unique_ptr<DownloadViewer>> downloadViewers_;
    std::vector<std::unique_ptr<ChartViewer>> chartViewers_;
    QList<QPointer<QThread>> workers_;
    bool shutDown_ = false;
};
