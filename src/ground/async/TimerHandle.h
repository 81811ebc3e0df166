#pragma once

#include <memory>

namespace zorvik {

// A task scheduled on a Clock. Copies share the one task; a default-constructed handle holds
// none. Dropping the handle leaves the task scheduled: stop() is what cancels it.
class TimerHandle {
public:
    TimerHandle() = default;

    // True until the task has run, been stopped, or lost its context.
    bool isActive() const { return pending_ && *pending_; }
    // The task will not run.
    void stop() {
        if (pending_)
            *pending_ = false;
    }

    // For Clock implementations: the flag they check before running the task, and clear when
    // it runs or its context goes.
    static TimerHandle armed() { return TimerHandle(std::make_shared<bool>(true)); }
    const std::shared_ptr<bool>& pendingFlag() const { return pending_; }

private:
    explicit TimerHandle(std::shared_ptr<bool> pending) : pending_(std::move(pending)) {}

    std::shared_ptr<bool> pending_;
};

} // namespace zorvik
