/*
 * Implements Timers with one unparented single-shot QTimer per call, kept in running_ by id until
 * it fires or is cancelled.
 */
#include "app/core/async/QtTimers.h"

#include "app/core/engine/AppEngine.h"

#include <QTimer>

namespace zorvik {

QtTimers::QtTimers() {
    clock_.start();
}

QtTimers::~QtTimers() = default;

Timers& QtTimers::of(AppEngine& engine) {
    ServiceContainer& services = engine.services();
    if (auto* timers = services.tryFind<Timers>())
        return *timers;
    // Registered permanently, so later calls for the same engine return this same instance.
    return services.putPermanent<Timers>(std::make_shared<QtTimers>());
}

Timers::Id QtTimers::start(int delayMs, std::function<void()> callback) {
    // Ids count up from 1 and are never reused.
    const Id id = nextId_++;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer.get(), &QTimer::timeout, this, [this, id, callback = std::move(callback)] {
        // The timer goes before the callback runs, so the callback may start new ones.
        auto found = running_.find(id);
        if (found == running_.end())
            return;
        // Deleted later because this runs inside that timer's own timeout signal.
        found->second.release()->deleteLater();
        running_.erase(found);
        callback();
    });
    timer->start(delayMs);
    running_.emplace(id, std::move(timer));
    return id;
}

void QtTimers::cancel(Id id) {
    auto found = running_.find(id);
    if (found == running_.end())
        return;
    // Stopped so it cannot fire before its deferred deletion.
    found->second->stop();
    found->second.release()->deleteLater();
    running_.erase(found);
}

} // namespace zorvik
