#pragma once

#include "runner/tools/SerialWorkQueue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace zorvik {

// A serial work queue on a thread of its own. The destructor drops what has not started and
// waits for the running item.
class ThreadWorkQueue : public SerialWorkQueue {
public:
    ThreadWorkQueue();
    ~ThreadWorkQueue() override;

    std::shared_ptr<Ticket> schedule(double delaySeconds, std::function<void()> work) override;
    // Items scheduled and neither started nor cancelled.
    int waiting() const;

private:
    class Item;
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Item>> items_; // sorted by due time
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace zorvik
