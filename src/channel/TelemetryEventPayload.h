#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace zorvik {

// One usage event of the host for the main engine's queue: "telemetryEvent" (keys in
// TelemetryKeys.h).
struct TelemetryEventPayload {
    QString name;
    QMap<QString, QString> props;

    QVariantMap toMap() const;
    // Lenient: a missing name is empty, props that are no map are none, and a property that is
    // no String is kept in its text form.
    static TelemetryEventPayload fromMap(const QVariant& arguments);

    bool operator==(const TelemetryEventPayload&) const = default;
};

} // namespace zorvik
