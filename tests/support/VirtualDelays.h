#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <map>

namespace zorvik::test {

// Delayed actions on a clock of the test's own: run() advances it from one due action to the
// next, in the order a real timer would fire them, without waiting.
class VirtualDelays {
public:
    using ms = std::chrono::milliseconds;

    // A delay function in the shape the host's classes take.
    auto delay() {
        return [this](ms after, QObject* context, std::function<void()> action) {
            pending_.emplace(now + after, Pending{QPointer<QObject>(context), std::move(action)});
        };
    }

    // Runs every due action, and those they schedule, until none is left or the clock would
    // pass the limit.
    void run(ms limit = ms(60000)) {
        while (!pending_.empty() && pending_.begin()->first <= limit) {
            auto next = pending_.begin();
            now = next->first;
            Pending job = std::move(next->second);
            pending_.erase(next);
            if (job.context)
                job.action();
        }
    }

    bool idle() const { return pending_.empty(); }

    ms now{0};

private:
    struct Pending {
        QPointer<QObject> context;
        std::function<void()> action;
    };
    std::multimap<ms, Pending> pending_; // equal times keep their order of scheduling
};

} // namespace zorvik::test
