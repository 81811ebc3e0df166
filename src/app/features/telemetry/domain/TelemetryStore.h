#pragma once

#include "app/features/telemetry/domain/TelemetryEvent.h"

#include <QList>
#include <QString>

#include <optional>

namespace zorvik {

// Where the queue, the install identifier and the user's choice are kept between runs.
class TelemetryStore {
public:
    virtual ~TelemetryStore() = default;

    // Empty when absent, not a JSON array, or holding any invalid element.
    virtual QList<TelemetryEvent> loadQueue() const = 0;
    virtual void saveQueue(const QList<TelemetryEvent>& events) = 0;
    virtual std::optional<QString> getInstallId() const = 0;
    virtual void saveInstallId(const QString& id) = 0;
    // Absent means enabled.
    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool value) = 0;
};

} // namespace zorvik
