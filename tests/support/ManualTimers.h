/*
 * Gives tests timers that move only inside advance(). start stores each callback with its due time
 * under a new id, cancel removes it, and advance runs due callbacks one at a time, earliest first.
 */
#pragma once

#include "app/core/async/Timers.h"

#include <map>
#include <utility>

namespace zorvik::test {

// Timers whose time moves only when the test says so.
class ManualTimers : public Timers {
public:
    // now() is this start time plus the elapsed milliseconds.
    explicit ManualTimers(QDateTime start = QDateTime(QDate(2025, 3, 5), QTime(14, 7)))
        : start_(std::move(start)) {}

    QDateTime now() const override { return start_.addMSecs(elapsed_); }
    qint64 elapsedMs() const override { return elapsed_; }

    Id start(int delayMs, std::function<void()> callback) override {
        const Id id = nextId_++;
        // Ids start at 1 and only grow, so each start gets a new one.
        pending_.emplace(id, Pending{elapsed_ + delayMs, std::move(callback)});
        return id;
    }
    void cancel(Id id) override { pending_.erase(id); }

    // Moves time on, running every callback that falls due, in order of due time.
    void advance(qint64 ms) {
        const qint64 until = elapsed_ + ms;
        while (true) {
            auto next = pending_.end();
            // On equal due times the lowest id wins, because the map walks ids in ascending order
            // and only a strictly earlier time replaces the choice.
            for (auto it = pending_.begin(); it != pending_.end(); ++it) {
                if (it->second.due <= until &&
                    (next == pending_.end() || it->second.due < next->second.due))
                    next = it;
            }
            if (next == pending_.end())
                break;
            // The callback is moved out and erased before it runs, so timers it starts count from
            // its due time. If one falls inside the step, it runs in the same pass. For example,
            // start(100) then advance(250) runs the callback at 100; if that callback starts(100),
            // the new one runs at 200.
            elapsed_ = next->second.due;
            auto callback = std::move(next->second.callback);
            pending_.erase(next);
            callback();
        }
        // Ends at the target even when nothing was due.
        elapsed_ = until;
    }

    int pendingCount() const { return int(pending_.size()); }

private:
    struct Pending {
        qint64 due;
        std::function<void()> callback;
    };

    QDateTime start_;
    qint64 elapsed_ = 0;
    std::map<Id, Pending> pending_;
    Id nextId_ = 1;
};

} // namespace zorvik::test
