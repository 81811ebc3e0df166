#pragma once

#include "app/core/utils/OrderedJsonObject.h"

#include <QDateTime>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>

namespace zorvik {

// One anonymous usage event as queued, stored and sent.
struct TelemetryEvent {
    QString eventId;
    QString name;
    QMap<QString, QString> props;
    QDateTime occurredAt;

    // Members in the order "eventId", "name", "props" (only when not empty), "occurredAt".
    OrderedJsonObject toJson() const;
    // None unless "eventId", "name" and "occurredAt" are strings and the time parses.
    static std::optional<TelemetryEvent> fromJson(const QJsonValue& value);

    // UTC, milliseconds, "Z": 2024-05-01T08:30:00.250Z.
    static QString formatTime(const QDateTime& time);
    // Also takes the six-digit fractions that other writers of the queue may have used.
    static std::optional<QDateTime> parseTime(const QString& text);
};

} // namespace zorvik
