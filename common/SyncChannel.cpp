#include "common/SyncChannel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <condition_variable>
#include <mutex>

namespace {

struct ChannelState {
    std::mutex mutex;
    std::condition_variable wake;
    bool closed = false;
    QObject* pump = nullptr;  // set while the pump lives; guarded by mutex
};

struct Job {
    std::function<void()> fn;
    bool started = false;
    bool done = false;
};

QEvent::Type JobEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// One call on its way to the viewer's thread. It is built under the channel's mutex
// and opened under it: the hand-over is ordered by a lock ThreadSanitizer sees, not
// only by Qt's own event queue, whose locking it cannot see in an uninstrumented Qt.
class JobEvent : public QEvent {
public:
    explicit JobEvent(std::shared_ptr<Job> job) : QEvent(JobEventType()), job_(std::move(job)) {}
    const std::shared_ptr<Job>& TakeJob() const { return job_; }

private:
    std::shared_ptr<Job> job_;
};

// Lives on the viewer's thread, as a child of the context: runs the calls. When the
// context goes first, the channel closes with it, so no call is posted to a dead object.
class Pump : public QObject {
public:
    explicit Pump(std::shared_ptr<ChannelState> state) : state_(std::move(state)) {}
    ~Pump() override
    {
        std::lock_guard lock(state_->mutex);
        state_->closed = true;
        state_->pump = nullptr;
        state_->wake.notify_all();
    }

    bool event(QEvent* e) override
    {
        std::shared_ptr<Job> job;
        {
            // Even the event's type is read under the lock: a worker built the event.
            std::lock_guard lock(state_->mutex);
            if (e->type() == JobEventType()) {
                if (state_->closed)
                    return true;
                job = static_cast<JobEvent*>(e)->TakeJob();
                job->started = true;
            }
        }
        if (!job)
            return QObject::event(e);
        // The worker waits until fn returns even if the viewer closes the channel
        // meanwhile (from a nested event loop inside fn): fn uses the worker's data.
        job->fn();
        std::lock_guard lock(state_->mutex);
        job->done = true;
        state_->wake.notify_all();
        return true;
    }

private:
    std::shared_ptr<ChannelState> state_;
};

}  // namespace

struct SyncChannel::State : ChannelState {};

SyncChannel::SyncChannel(QObject* context) : state_(std::make_shared<State>())
{
    auto* pump = new Pump(std::static_pointer_cast<ChannelState>(state_));
    if (pump->thread() != context->thread())
        pump->moveToThread(context->thread());
    pump->setParent(context);
    state_->pump = pump;
}

SyncChannel::~SyncChannel()
{
    QObject* pump = nullptr;
    {
        std::lock_guard lock(state_->mutex);
        pump = state_->pump;
        state_->closed = true;
        state_->wake.notify_all();
    }
    // Gone with the channel when that happens on its own thread; otherwise the
    // context takes it along later.
    if (pump && pump->thread() == QThread::currentThread())
        delete pump;
}

bool SyncChannel::Call(const std::function<void()>& fn)
{
    std::unique_lock lock(state_->mutex);
    if (state_->closed)
        return false;
    if (QThread::currentThread() == state_->pump->thread()) {
        lock.unlock();
        fn();
        return true;
    }
    auto job = std::make_shared<Job>();
    job->fn = fn;
    QCoreApplication::postEvent(state_->pump, new JobEvent(job));
    state_->wake.wait(lock, [&] { return job->done || (state_->closed && !job->started); });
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
