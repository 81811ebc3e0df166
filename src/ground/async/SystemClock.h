/*
 * Implements Clock with Qt: elapsed time from a QElapsedTimer, wall time from QDateTime, delays
 * from QTimer.
 */
#pragma once

#include "ground/async/Clock.h"

#include <QElapsedTimer>

namespace zorvik {

// Qt's timers and the system's time.
class SystemClock : public Clock {
public:
    SystemClock();

    qint64 elapsedMs() const override;
    qint64 epochMs() const override;
    TimerHandle singleShot(std::chrono::milliseconds delay, QObject* context,
                           std::function<void()> task) override;

private:
    // Started in the constructor, so elapsedMs counts from the clock's creation.
    QElapsedTimer elapsed_;
};

} // namespace zorvik
