#pragma once

#include "runner/tools/RepeatingTimer.h"

#include <QTimer>

namespace zorvik {

// The repeating timer of the running application: one QTimer, so a second start can never
// leave an earlier timer ticking.
class QtRepeatingTimer : public RepeatingTimer {
public:
    QtRepeatingTimer();

    void start(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void stop() override;
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> tick_;
};

} // namespace zorvik
