#pragma once

#include <QAnimationDriver>

namespace zorvik::test {

// Animation time that moves only when the test steps it.
class SteppedAnimationDriver : public QAnimationDriver {
public:
    qint64 elapsed() const override { return now_; }
    void step(int milliseconds) {
        now_ += milliseconds;
        advance();
    }
    // In frames of 20 ms, as a display would.
    void run(int milliseconds) {
        for (int passed = 0; passed < milliseconds; passed += 20)
            step(20);
    }

private:
    qint64 now_ = 0;
};

} // namespace zorvik::test
