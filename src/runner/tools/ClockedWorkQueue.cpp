#include "runner/tools/ClockedWorkQueue.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace zorvik {

class ClockedWorkQueue::Item : public Ticket {
public:
    Item(std::function<void()> work, std::shared_ptr<std::atomic<int>> waiting)
        : work_(std::move(work)), waiting_(std::move(waiting)) {
        ++*waiting_;
    }

    bool cancel() override { return leave(State::Cancelled); }
    // On the worker; does nothing when the item was cancelled first.
    void run() {
        if (leave(State::Started))
            work_();
    }

private:
    enum class State { Waiting, Started, Cancelled };

    bool leave(State to) {
        State expected = State::Waiting;
        if (!state_.compare_exchange_strong(expected, to))
            return false;
        --*waiting_;
        return true;
    }

    const std::function<void()> work_;
    const std::shared_ptr<std::atomic<int>> waiting_;
    std::atomic<State> state_{State::Waiting};
};

ClockedWorkQueue::ClockedWorkQueue(const QString& name, Clock& clock)
    : clock_(clock), worker_(name) {}

ClockedWorkQueue::~ClockedWorkQueue() {
    worker_.stop();
}

std::shared_ptr<SerialWorkQueue::Ticket> ClockedWorkQueue::schedule(double delaySeconds,
                                                                    std::function<void()> work) {
    auto item = std::make_shared<Item>(std::move(work), waiting_);
    const auto delay = std::chrono::milliseconds(std::llround(std::max(0.0, delaySeconds) * 1000));
    // Items are posted as they fall due, so the worker runs them in the order of their due times.
    clock_.singleShot(delay, &timers_, [this, item] { worker_.post([item] { item->run(); }); });
    return item;
}

} // namespace zorvik
