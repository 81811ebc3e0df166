#pragma once

#include "app/core/async/Timers.h"

#include <QElapsedTimer>
#include <QObject>

#include <map>
#include <memory>

class QTimer;

namespace zorvik {

class AppEngine;

// Timers on the Qt event loop of the thread that owns this object.
class QtTimers : public QObject, public Timers {
    Q_OBJECT
public:
    QtTimers();
    ~QtTimers() override;

    // The engine's timers: the registered ones (a test's), else real ones registered now.
    static Timers& of(AppEngine& engine);

    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 elapsedMs() const override { return clock_.elapsed(); }
    Id start(int delayMs, std::function<void()> callback) override;
    void cancel(Id id) override;

private:
    QElapsedTimer clock_;
    std::map<Id, std::unique_ptr<QTimer>> running_;
    Id nextId_ = 1;
};

} // namespace zorvik
