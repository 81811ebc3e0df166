#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>

namespace zorvik::test {

// How many times longer a deadline of a test is in a build that runs several times slower
// (AddressSanitizer): what a test waits for stays the same, only the patience grows.
#ifdef __SANITIZE_ADDRESS__
inline constexpr int kTimeScale = 4;
#else
inline constexpr int kTimeScale = 1;
#endif

// Runs the event loop until the future has finished or the time-out passed; true when finished.
template <typename T> bool waitFor(const QFuture<T>& future, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs * kTimeScale);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.isFinished();
}

// Runs the event loop until the condition holds or the time-out passed.
template <typename Condition> bool waitUntil(Condition condition, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs * kTimeScale);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// Runs what the event loop has queued, and what that queues in turn, a few turns deep, without
// waiting: for checks that something has not happened on a timer that a fake clock holds.
inline void runQueuedEvents(int turns = 20) {
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents();
}

} // namespace zorvik::test
