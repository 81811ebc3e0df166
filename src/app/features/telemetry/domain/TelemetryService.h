#pragma once

#include "app/core/async/RepeatingTask.h"
#include "app/core/telemetry/TelemetryTracker.h"
#include "app/features/telemetry/domain/TelemetryApi.h"
#include "app/features/telemetry/domain/TelemetryStore.h"

#include <QFuture>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zorvik {

// The main engine's queue of anonymous usage events: kept in the store so none are lost at quit,
// sent in batches, dropped entirely when the user switches telemetry off.
class TelemetryService : public QObject, public TelemetryTracker {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFlushInterval = std::chrono::minutes(15);
    static constexpr int kBatchSize = 500;
    static constexpr int kQueueLimit = 5000;

    struct Sources {
        std::function<QFuture<QString>()> appVersion;
        std::function<QString()> osVersion;
    };

    TelemetryService(std::shared_ptr<TelemetryStore> store, std::shared_ptr<TelemetryApi> api,
                     Sources sources, Clock& clock = Clock::system(), QObject* parent = nullptr);

    // Reads the stored state, records the launch, starts the periodic flush and flushes once.
    QFuture<void> bootstrap();
    void track(const QString& name, const QMap<QString, QString>& props = {}) override;
    void trackGlobalShortcut(int hotkeyId) override;
    QFuture<void> flush();
    void setEnabled(bool value);

    bool enabled() const { return enabled_; }
    bool flushing() const { return flushing_; }
    const QList<TelemetryEvent>& queue() const { return queue_; }

private:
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
};

} // namespace zorvik
