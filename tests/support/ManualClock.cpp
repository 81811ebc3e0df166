/*
 * Runs the hand-moved clock's tasks. singleShot stores each task with its due time and a sequence
 * number, and advance() runs the due tasks in order up to the end of the step.
 */
#include "support/ManualClock.h"

#include <algorithm>

namespace zorvik::test {

TimerHandle ManualClock::singleShot(std::chrono::milliseconds delay, QObject* context,
                                    std::function<void()> task) {
    TimerHandle handle = TimerHandle::armed();
    // The sequence number breaks ties, so tasks due at the same time run in the order they were
    // scheduled.
    entries_.push_back({now_ + qint64(delay.count()), nextOrder_++, context, handle.pendingFlag(),
                        std::move(task)});
    delays_.push_back(delay);
    return handle;
}

void ManualClock::advance(std::chrono::milliseconds step) {
    const qint64 end = now_ + qint64(step.count());
    // The earliest task is searched again on each pass, so a task scheduled by a running task
    // still runs if it falls due inside the step.
    for (;;) {
        const auto next =
            std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
        if (next == entries_.end() || next->due > end)
            break;
        Entry entry = std::move(*next);
        entries_.erase(next);
        // Time moves to the task's due time first, so the task reads that time.
        now_ = std::max(now_, entry.due);
        // Tasks whose handle was stopped or whose context was deleted are dropped without running.
        if (!*entry.pending || !entry.context)
            continue;
        *entry.pending = false;
        entry.task();
    }
    // The clock ends at the step's end even when nothing fell due.
    now_ = end;
}

int ManualClock::pendingCount() const {
    return int(std::count_if(entries_.cbegin(), entries_.cend(),
                             [](const Entry& entry) { return *entry.pending && entry.context; }));
}

} // namespace zorvik::test
