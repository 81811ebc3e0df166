#pragma once

#include "ground/async/Clock.h"

#include <chrono>
#include <functional>

class QObject;

namespace zorvik {

// A task run every interval on a Clock until stopped. Each run schedules the next from when
// this one was due, not from when it ran, so the ticks keep their pace; a run that falls more
// than an interval behind (a busy event loop) is followed by one interval, not by a burst of
// catch-up runs, as with a repeating QTimer.
class RepeatingTask {
public:
    explicit RepeatingTask(Clock& clock = Clock::system()) : clock_(clock) {}
    ~RepeatingTask() { stop(); }
    RepeatingTask(const RepeatingTask&) = delete;
    RepeatingTask& operator=(const RepeatingTask&) = delete;

    // Runs tick every interval on context's thread, until stopped or context is gone. Starting
    // again replaces the running tick.
    void start(std::chrono::milliseconds interval, QObject* context, std::function<void()> tick);
    void stop();
    bool isActive() const { return next_.isActive(); }

private:
    void scheduleAt(qint64 dueMs);
    void run(qint64 dueMs);

    Clock& clock_;
    std::chrono::milliseconds interval_{0};
    QObject* context_ = nullptr;
    std::function<void()> tick_;
    TimerHandle next_;
};

} // namespace zorvik
