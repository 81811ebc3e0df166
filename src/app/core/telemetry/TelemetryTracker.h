#pragma once

#include <QMap>
#include <QString>

namespace zorvik {

// What the host's telemetry calls need of the engine's telemetry service.
class TelemetryTracker {
public:
    virtual ~TelemetryTracker() = default;
    virtual void trackGlobalShortcut(int hotkeyId) = 0;
    virtual void track(const QString& name, const QMap<QString, QString>& properties) = 0;
};

} // namespace zorvik
