#include "app/features/telemetry/data/PrefsTelemetryStore.h"

#include "platform/KeyValueStore.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zorvik {

QList<TelemetryEvent> PrefsTelemetryStore::loadQueue() const {
    const QVariant stored = preferences_.value(QString::fromLatin1(kQueueKey));
    if (stored.typeId() != QMetaType::QString)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8());
    if (!document.isArray())
        return {};
    QList<TelemetryEvent> events;
    for (const QJsonValue& element : document.array()) {
        std::optional<TelemetryEvent> event = TelemetryEvent::fromJson(element);
        if (!event)
            return {};
        events.append(std::move(*event));
    }
    return events;
}

void PrefsTelemetryStore::saveQueue(const QList<TelemetryEvent>& events) {
    QList<OrderedJsonObject> objects;
    objects.reserve(events.size());
    for (const TelemetryEvent& event : events)
        objects.append(event.toJson());
    preferences_.setValue(QString::fromLatin1(kQueueKey),
                          QString::fromUtf8(OrderedJsonObject::arrayToJson(objects)));
}

std::optional<QString> PrefsTelemetryStore::getInstallId() const {
    const QVariant id = preferences_.value(QString::fromLatin1(kInstallIdKey));
    if (id.typeId() != QMetaType::QString || id.toString().isEmpty())
        return std::nullopt;
    return id.toString();
}

void PrefsTelemetryStore::saveInstallId(const QString& id) {
    preferences_.setValue(QString::fromLatin1(kInstallIdKey), id);
}

bool PrefsTelemetryStore::isEnabled() const {
    const QVariant enabled = preferences_.value(QString::fromLatin1(kEnabledKey));
    return enabled.typeId() == QMetaType::Bool ? enabled.toBool() : true;
}

void PrefsTelemetryStore::setEnabled(bool value) {
    preferences_.setValue(QString::fromLatin1(kEnabledKey), value);
}

} // namespace zorvik
