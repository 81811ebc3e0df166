#pragma once

#include "ground/async/Clock.h"
#include "ground/async/SerialWorker.h"
#include "runner/tools/SerialWorkQueue.h"

#include <QObject>

#include <atomic>
#include <memory>

namespace zorvik {

// The serial work queue of the running program: an item waits out its delay on the clock, on
// the home thread, then runs on a serial worker. The destructor drops what has not started and
// waits for the running item. Schedule on the home thread.
class ClockedWorkQueue : public SerialWorkQueue {
public:
    explicit ClockedWorkQueue(const QString& name, Clock& clock = Clock::system());
    ~ClockedWorkQueue() override;

    std::shared_ptr<Ticket> schedule(double delaySeconds, std::function<void()> work) override;
    // Items scheduled and neither started nor cancelled.
    int waiting() const { return *waiting_; }

private:
    class Item;

    Clock& clock_;
    QObject timers_; // the context of the delays: they end with the queue
    std::shared_ptr<std::atomic<int>> waiting_ = std::make_shared<std::atomic<int>>(0);
    SerialWorker worker_;
};

} // namespace zorvik
