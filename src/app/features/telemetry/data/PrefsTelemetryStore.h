#pragma once

#include "app/features/telemetry/domain/TelemetryStore.h"

namespace zorvik {

class KeyValueStore;

// The telemetry state in the preferences store: "telemetry.queue.v1" (compact JSON array, oldest
// first), "telemetry.installId.v1" and "telemetry.enabled.v1".
class PrefsTelemetryStore : public TelemetryStore {
public:
    static constexpr char kQueueKey[] = "telemetry.queue.v1";
    static constexpr char kInstallIdKey[] = "telemetry.installId.v1";
    static constexpr char kEnabledKey[] = "telemetry.enabled.v1";

    explicit PrefsTelemetryStore(KeyValueStore& preferences) : preferences_(preferences) {}

    QList<TelemetryEvent> loadQueue() const override;
    void saveQueue(const QList<TelemetryEvent>& events) override;
    std::optional<QString> getInstallId() const override;
    void saveInstallId(const QString& id) override;
    bool isEnabled() const override;
    void setEnabled(bool value) override;

private:
    KeyValueStore& preferences_;
};

} // namespace zorvik
