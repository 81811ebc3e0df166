#include "runner/tools/ThreadWorkQueue.h"

#include <algorithm>
#include <atomic>

namespace zorvik {

class ThreadWorkQueue::Item : public Ticket {
public:
    Item(std::chrono::steady_clock::time_point due, std::function<void()> work)
        : due(due), work(std::move(work)) {}

    bool cancel() override {
        State expected = State::Waiting;
        return state.compare_exchange_strong(expected, State::Cancelled);
    }
    bool start() {
        State expected = State::Waiting;
        return state.compare_exchange_strong(expected, State::Started);
    }
    bool isWaiting() const { return state.load() == State::Waiting; }

    const std::chrono::steady_clock::time_point due;
    std::function<void()> work;

private:
    enum class State { Waiting, Started, Cancelled };
    std::atomic<State> state{State::Waiting};
};

ThreadWorkQueue::ThreadWorkQueue() : thread_([this] { run(); }) {}

ThreadWorkQueue::~ThreadWorkQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::shared_ptr<SerialWorkQueue::Ticket> ThreadWorkQueue::schedule(double delaySeconds,
                                                                   std::function<void()> work) {
    const auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    auto item = std::make_shared<Item>(std::chrono::steady_clock::now() + delay, std::move(work));
    {
        std::lock_guard lock(mutex_);
        const auto at =
            std::upper_bound(items_.begin(), items_.end(), item,
                             [](const auto& a, const auto& b) { return a->due < b->due; });
        items_.insert(at, item);
    }
    wake_.notify_all();
    return item;
}

int ThreadWorkQueue::waiting() const {
    std::lock_guard lock(mutex_);
    return int(std::count_if(items_.begin(), items_.end(),
                             [](const auto& item) { return item->isWaiting(); }));
}

void ThreadWorkQueue::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Cancelled items leave at once, so a cancelled head never delays the next.
        while (!items_.empty() && !items_.front()->isWaiting())
            items_.pop_front();
        if (items_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const std::shared_ptr<Item> next = items_.front();
        if (wake_.wait_until(lock, next->due) != std::cv_status::timeout &&
            std::chrono::steady_clock::now() < next->due)
            continue; // woken early: the head may have changed
        items_.pop_front();
        if (!next->start())
            continue;
        lock.unlock();
        next->work();
        lock.lock();
    }
}

} // namespace zorvik
