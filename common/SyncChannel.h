#pragma once
// A worker thread's line to its viewer: runs a callable on the viewer's thread and
// waits until it has run (the blocking hand-over the worker threads use for every
// change they make to what the viewer shows).
//
// Unlike a plain blocking queued call it cannot deadlock at shutdown: the viewer
// closes the channel before it goes away, which releases every waiting worker and
// turns later calls into no-ops that return false.
#include <QObject>

#include <functional>
#include <memory>

class SyncChannel {
public:
    // context: an object living on the viewer's thread; calls run in its event loop.
    explicit SyncChannel(QObject* context);
    ~SyncChannel();
    SyncChannel(const SyncChannel&) = delete;
    SyncChannel& operator=(const SyncChannel&) = delete;

    // Runs fn on the viewer's thread and returns once it has run: true. Returns false
    // without running it when the channel is (or becomes) closed. Called on the
    // viewer's own thread, fn runs at once.
    bool Call(const std::function<void()>& fn);

    // Called on the viewer's thread as the viewer goes away: pending calls are dropped,
    // waiting workers are released.
    void Close();
    bool IsClosed() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};
