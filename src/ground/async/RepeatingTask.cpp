#include "ground/async/RepeatingTask.h"

#include <algorithm>

namespace zorvik {

void RepeatingTask::start(std::chrono::milliseconds interval, QObject* context,
                          std::function<void()> tick) {
    stop();
    interval_ = interval;
    context_ = context;
    tick_ = std::move(tick);
    scheduleAt(clock_.elapsedMs() + interval_.count());
}

void RepeatingTask::stop() {
    next_.stop();
    tick_ = nullptr;
}

void RepeatingTask::scheduleAt(qint64 dueMs) {
    const qint64 delay = std::max<qint64>(0, dueMs - clock_.elapsedMs());
    // The destructor stops the handle, so the task never runs on a task that is gone.
    next_ = clock_.singleShot(std::chrono::milliseconds(delay), context_,
                              [this, dueMs] { run(dueMs); });
}

void RepeatingTask::run(qint64 dueMs) {
    const qint64 now = clock_.elapsedMs();
    qint64 nextDue = dueMs + interval_.count();
    if (nextDue <= now)
        nextDue = now + interval_.count();
    scheduleAt(nextDue);
    // The tick may stop, restart or destroy this task: it runs from a copy, and last.
    const std::function<void()> tick = tick_;
    tick();
}

} // namespace zorvik
