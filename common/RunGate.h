#pragma once
// What a worker thread polls between its steps: the window's shared Running flag
// and the stop token of its own run. The token lets Stop end one particular download
// even when a new Read has set Running again before the old thread looked.
#include <atomic>
#include <memory>

class StopToken {
public:
    StopToken() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
    void RequestStop() const { flag_->store(true); }
    bool StopRequested() const { return flag_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

class RunGate {
public:
    RunGate(const std::atomic<bool>& running, StopToken stop) : running_(&running), stop_(std::move(stop)) {}
    // Shares the flag, so a worker that outlives its window never reads freed memory.
    RunGate(std::shared_ptr<const std::atomic<bool>> running, StopToken stop)
        : owner_(std::move(running)), running_(owner_.get()), stop_(std::move(stop))
    {}
    // True while the work may go on.
    bool Running() const { return running_->load() && !stop_.StopRequested(); }
    const StopToken& Stop() const { return stop_; }

private:
    std::shared_ptr<const std::atomic<bool>> owner_;
    const std::atomic<bool>* running_;
    StopToken stop_;
};
