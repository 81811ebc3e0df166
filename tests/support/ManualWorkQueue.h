#pragma once

#include "runner/tools/SerialWorkQueue.h"
#include "support/ManualClock.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace zorvik::test {

// A serial work queue on a clock the test moves: items run only in runUntil(), in order of due
// time. The state lives behind a pointer the test keeps after handing the queue over; its clock
// is the one the queue's user reads.
class ManualWorkQueue : public SerialWorkQueue {
public:
    struct Item : Ticket {
        double due = 0;
        std::function<void()> work;
        bool started = false;
        bool cancelled = false;
        bool cancel() override {
            if (started)
                return false;
            cancelled = true;
            return true;
        }
    };
    struct State {
        ManualClock clock;
        QList<std::shared_ptr<Item>> items;

        // Seconds on the clock.
        double now() const { return double(clock.elapsedMs()) / 1000; }
        void setNow(double seconds) {
            clock.advance(std::chrono::milliseconds(std::llround(seconds * 1000)) -
                          std::chrono::milliseconds(clock.elapsedMs()));
        }

        QList<std::shared_ptr<Item>> waiting() const {
            QList<std::shared_ptr<Item>> result;
            for (const auto& item : items)
                if (!item->started && !item->cancelled)
                    result.append(item);
            return result;
        }
        // Moves the clock to `time`, running every item due by then.
        void runUntil(double time) {
            for (;;) {
                QList<std::shared_ptr<Item>> due = waiting();
                due.removeIf([time](const auto& item) { return item->due > time; });
                if (due.isEmpty())
                    break;
                const auto first =
                    *std::min_element(due.begin(), due.end(),
                                      [](const auto& a, const auto& b) { return a->due < b->due; });
                setNow(std::max(now(), first->due));
                first->started = true;
                first->work();
            }
            setNow(std::max(now(), time));
        }
    };

    explicit ManualWorkQueue(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<Ticket> schedule(double delaySeconds, std::function<void()> work) override {
        auto item = std::make_shared<Item>();
        item->due = state_->now() + delaySeconds;
        item->work = std::move(work);
        state_->items.append(item);
        return item;
    }

private:
    std::shared_ptr<State> state_;
};

} // namespace zorvik::test
