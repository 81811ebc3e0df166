#pragma once

#include "runner/tools/RepeatingTimer.h"

namespace zorvik::test {

// A repeating timer that ticks only when the test says so. The state lives behind a pointer the
// test keeps after handing the timer over.
class ManualRepeatingTimer : public RepeatingTimer {
public:
    struct State {
        std::function<void()> tick;
        std::chrono::milliseconds interval{0};
        int starts = 0;
    };

    explicit ManualRepeatingTimer(std::shared_ptr<State> state) : state_(std::move(state)) {}

    void start(std::chrono::milliseconds interval, std::function<void()> tick) override {
        state_->tick = std::move(tick);
        state_->interval = interval;
        ++state_->starts;
    }
    void stop() override { state_->tick = nullptr; }
    bool isActive() const override { return bool(state_->tick); }

    static void fire(const State& state) {
        if (state.tick)
            state.tick();
    }

private:
    std::shared_ptr<State> state_;
};

} // namespace zorvik::test
