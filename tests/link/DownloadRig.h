#pragma once
// What a download thread needs around it in a test: the run flag and stop token, the
// channel to its viewer (served by this thread's event loop), and the viewer that writes
// down what it is shown. Release() closes the channel and stops the download, freeing a
// thread that still waits on a call: a rig that owns its thread calls it in its own
// destructor, before the thread is destroyed.
#include "RecordingViewer.h"
#include "common/RunGate.h"
#include "common/SyncChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

struct DownloadRig {
    std::atomic<bool> running{true};
    StopToken stop;
    QObject context;
    std::shared_ptr<SyncChannel> sync = std::make_shared<SyncChannel>(&context);
    RecordingViewer viewer;

    DownloadRig() = default;
    DownloadRig(const DownloadRig&) = delete;
    DownloadRig& operator=(const DownloadRig&) = delete;
    ~DownloadRig() { Release(); }

    void Release()
    {
        sync->Close();
        stop.RequestStop();
    }

    RunGate Gate() { return RunGate(running, stop); }

    // Serves the viewer's calls until condition holds or limitMs pass; whether it holds.
    static bool WaitFor(const std::function<bool()>& condition, int limitMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return condition();
    }
};
