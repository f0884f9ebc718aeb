#include "app/HistoryWorker.h"

HistoryWorker::HistoryWorker() { start(); }

HistoryWorker::~HistoryWorker()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    wait();
    // The thread's last act was to let go of the lock; taking it once more is an ordering
    // ThreadSanitizer can see (QThread's own, in uninstrumented Qt, it cannot) before the
    // members the thread read are destroyed.
    std::lock_guard lock(mutex_);
}

void HistoryWorker::Post(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

bool HistoryWorker::Busy() const
{
    std::lock_guard lock(mutex_);
    return running_ || !jobs_.empty();
}

void HistoryWorker::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
        if (jobs_.empty())
            return;  // ending, nothing left
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        running_ = false;
    }
}
