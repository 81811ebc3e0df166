#pragma once

#include "app/core/telemetry/TelemetryTracker.h"
#include "app/features/telemetry/domain/TelemetryApi.h"
#include "app/features/telemetry/domain/TelemetryStore.h"
#include "ground/async/RepeatingTask.h"

#include <QFuture>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zorvik {

// The main engine's queue of anonymous usage events: kept in the store so none are lost at quit,
// sent in batches, dropped entirely when the user switches telemetry off. Without a backend
// address nothing is recorded. The queue is saved at most once per kSaveInterval.
class TelemetryService : public QObject, public TelemetryTracker {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFlushInterval = std::chrono::minutes(15);
    static constexpr int kBatchSize = 500;
    static constexpr int kQueueLimit = 5000;
    static constexpr std::chrono::milliseconds kSaveInterval = std::chrono::seconds(1);

    struct Sources {
        std::function<QFuture<QString>()> appVersion;
        std::function<QString()> osVersion;
    };

    TelemetryService(std::shared_ptr<TelemetryStore> store, std::shared_ptr<TelemetryApi> api,
                     Sources sources, Clock& clock = Clock::system(), QObject* parent = nullptr);
    // Saves a queue change still waiting for its turn.
    ~TelemetryService() override;

    // Reads the stored state, records the launch, starts the periodic flush and flushes once.
    QFuture<void> bootstrap();
    void track(const QString& name, const QMap<QString, QString>& props = {}) override;
    void trackGlobalShortcut(int hotkeyId) override;
    QFuture<void> flush();
    // False when the choice could not be stored: it then holds until the app quits, and the
    // queue is gone all the same.
    bool setEnabled(bool value);

    bool enabled() const { return enabled_; }
    // A backend address is configured: without one, nothing is recorded.
    bool available() const { return api_->isConfigured(); }
    bool flushing() const { return flushing_; }
    const QList<TelemetryEvent>& queue() const { return queue_; }

private:
    void scheduleSave();
    void save();
    void sendNext(const QString& appVersion, const QString& osVersion,
                  std::shared_ptr<QPromise<void>> done);
    void finishFlush(const std::shared_ptr<QPromise<void>>& done);
    void removeSent(const QList<TelemetryEvent>& batch);

    std::shared_ptr<TelemetryStore> store_;
    std::shared_ptr<TelemetryApi> api_;
    Sources sources_;
    Clock& clock_;
    QList<TelemetryEvent> queue_;
    bool enabled_ = true;
    std::optional<QString> installId_;
    bool flushing_ = false;
    RepeatingTask flushTask_;
    TimerHandle pendingSave_;
};

} // namespace zorvik
