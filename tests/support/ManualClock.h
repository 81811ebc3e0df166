#pragma once

#include "ground/async/Clock.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace zorvik::test {

// A clock whose time moves only when the test says so. Due tasks run inside advance(), in the
// order they fall due; a task scheduled meanwhile runs too when it falls inside the step.
class ManualClock : public Clock {
public:
    qint64 elapsedMs() const override { return now_; }
    qint64 epochMs() const override { return epochStart_ + now_; }
    TimerHandle singleShot(std::chrono::milliseconds delay, QObject* context,
                           std::function<void()> task) override;

    void advance(std::chrono::milliseconds step);
    void setEpochMs(qint64 epochMs) { epochStart_ = epochMs - now_; }
    // Tasks still waiting to run (stopped ones and those whose context went do not count).
    int pendingCount() const;
    // The delays the tasks were scheduled with, in order, stopped ones included.
    const std::vector<std::chrono::milliseconds>& requestedDelays() const { return delays_; }

private:
    struct Entry {
        qint64 due;
        quint64 order;
        QPointer<QObject> context;
        std::shared_ptr<bool> pending;
        std::function<void()> task;
    };

    qint64 now_ = 0;
    qint64 epochStart_ = 1'700'000'000'000;
    quint64 nextOrder_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::chrono::milliseconds> delays_;
};

} // namespace zorvik::test
