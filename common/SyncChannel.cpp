#include "common/SyncChannel.h"

#include <QMetaObject>
#include <QThread>
#include <condition_variable>
#include <mutex>

struct SyncChannel::State {
    std::mutex mutex;
    std::condition_variable wake;
    bool closed = false;
};

namespace {
struct Job {
    std::function<void()> fn;
    bool started = false;
    bool done = false;
};
}  // namespace

SyncChannel::SyncChannel(QObject* context) : context_(context), state_(std::make_shared<State>()) {}

SyncChannel::~SyncChannel() { Close(); }

bool SyncChannel::Call(const std::function<void()>& fn)
{
    if (IsClosed())
        return false;
    if (QThread::currentThread() == context_->thread()) {
        fn();
        return true;
    }
    auto job = std::make_shared<Job>();
    job->fn = fn;
    auto state = state_;
    QMetaObject::invokeMethod(
        context_,
        [job, state] {
            {
                std::lock_guard lock(state->mutex);
                if (state->closed)
                    return;
                job->started = true;
            }
            // The worker waits until fn returns even if the viewer closes the channel
            // meanwhile (from a nested event loop inside fn): fn uses the worker's data.
            job->fn();
            std::lock_guard lock(state->mutex);
            job->done = true;
            state->wake.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(state->mutex);
    state->wake.wait(lock, [&] { return job->done || (state->closed && !job->started); });
    return job->done;
}

void SyncChannel::Close()
{
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
    state_->wake.notify_all();
}

bool SyncChannel::IsClosed() const
{
    std::lock_guard lock(state_->mutex);
    return state_->closed;
}
