#pragma once

#include <QDateTime>

#include <functional>

namespace zorvik {

// The clock and the one-shot timers of a class that waits, handed in so that tests can move time
// by hand. Callbacks run on the thread that started them.
class Timers {
public:
    using Id = quint64;

    virtual ~Timers() = default;

    // Wall-clock time, local.
    virtual QDateTime now() const = 0;
    // Monotonic milliseconds, for measuring how long something took.
    virtual qint64 elapsedMs() const = 0;
    // Runs the callback once after the delay; returns an id for cancel().
    virtual Id start(int delayMs, std::function<void()> callback) = 0;
    // Does nothing for an id that has fired or was cancelled already.
    virtual void cancel(Id id) = 0;
};

} // namespace zorvik
