#include "runner/tools/QtRepeatingTimer.h"

namespace zorvik {

QtRepeatingTimer::QtRepeatingTimer() {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        if (tick_)
            tick_();
    });
}

void QtRepeatingTimer::start(std::chrono::milliseconds interval, std::function<void()> tick) {
    tick_ = std::move(tick);
    timer_.start(interval);
}

void QtRepeatingTimer::stop() {
    timer_.stop();
    tick_ = nullptr;
}

} // namespace zorvik
