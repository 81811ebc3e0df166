#include "ground/async/SystemClock.h"

#include "ground/logging/LogCategories.h"

#include <QDateTime>
#include <QTimer>

namespace zorvik {
namespace {

// Clears the handle's flag when the scheduled call is destroyed, run or not (its context went).
// Never copied: a copy going out of scope would clear the flag of a task still waiting.
struct PendingGuard {
    explicit PendingGuard(std::shared_ptr<bool> flag) : pending(std::move(flag)) {}
    PendingGuard(const PendingGuard&) = delete;
    PendingGuard& operator=(const PendingGuard&) = delete;
    ~PendingGuard() { *pending = false; }

    std::shared_ptr<bool> pending;
};

} // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

SystemClock::SystemClock() {
    elapsed_.start();
}

qint64 SystemClock::elapsedMs() const {
    return elapsed_.elapsed();
}

qint64 SystemClock::epochMs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

TimerHandle SystemClock::singleShot(std::chrono::milliseconds delay, QObject* context,
                                    std::function<void()> task) {
    TimerHandle handle = TimerHandle::armed();
    auto guard = std::make_shared<PendingGuard>(handle.pendingFlag());
    QTimer::singleShot(delay, context, [guard, task = std::move(task)] {
        if (!*guard->pending)
            return;
        *guard->pending = false;
        // An exception must not leave a timer callback: it would end the process.
        try {
            task();
        } catch (const std::exception& e) {
            qCWarning(lcAsync).noquote() << "[Async] timer task failed:" << e.what();
        }
    });
    return handle;
}

} // namespace zorvik
