#pragma once
// The thread the window's history work runs on: additions after downloads, adding the
// table, queries. A database may keep us waiting for seconds (another process's write
// lock, a server far away); the window must not. Jobs run one after another in the
// order they were posted; each hands its outcome to the window through the sync channel.
#include <QThread>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class HistoryWorker : public QThread {
    Q_OBJECT
public:
    HistoryWorker();
    // Runs the jobs still queued (a download's addition is not dropped because the
    // window closed) and ends the thread.
    ~HistoryWorker() override;

    void Post(std::function<void()> job);
    // Whether a job is queued or running.
    bool Busy() const;

protected:
    void run() override;

private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;  // a job is being run
    bool ending_ = false;
};
