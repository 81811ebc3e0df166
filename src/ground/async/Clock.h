#pragma once

#include "ground/async/TimerHandle.h"

#include <QDateTime>
#include <QtGlobal>

#include <chrono>
#include <functional>

class QObject;

namespace zorvik {

// Time and waiting behind one seam: every class that waits or reads the time takes a Clock, so
// tests move time by hand instead of waiting for it.
class Clock {
public:
    virtual ~Clock() = default;

    // The machine's clock. It holds no state of the App.
    static Clock& system();

    // Milliseconds since an arbitrary start; never goes back.
    virtual qint64 elapsedMs() const = 0;
    // The time of day: milliseconds since 1970-01-01 UTC.
    virtual qint64 epochMs() const = 0;
    // The time of day in the local time zone, and in UTC.
    QDateTime localNow() const { return QDateTime::fromMSecsSinceEpoch(epochMs()); }
    QDateTime utcNow() const { return QDateTime::fromMSecsSinceEpoch(epochMs(), Qt::UTC); }
    // Runs task once, on context's thread, after delay; never when context is gone or the
    // handle has been stopped by then.
    virtual TimerHandle singleShot(std::chrono::milliseconds delay, QObject* context,
                                   std::function<void()> task) = 0;
};

} // namespace zorvik
