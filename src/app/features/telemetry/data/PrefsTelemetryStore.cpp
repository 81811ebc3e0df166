#include "app/features/telemetry/data/PrefsTelemetryStore.h"

#include "ground/async/SerialWorker.h"
#include "ground/logging/LogCategories.h"
#include "platform/KeyValueStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace zorvik {
namespace {

QByteArray queueJson(const QList<TelemetryEvent>& events) {
    QList<OrderedJsonObject> objects;
    objects.reserve(events.size());
    for (const TelemetryEvent& event : events)
        objects.append(event.toJson());
    return OrderedJsonObject::arrayToJson(objects);
}

void writeQueueFile(const QString& path, const QByteArray& json) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // commit() would put an empty queue in place even when its own flush fails: flush first.
        if (file.write(json) == json.size() && file.flush() && file.commit())
            return;
    }
    qCWarning(lcTelemetry).noquote()
        << "[Telemetry] cannot write the queue to" << path << file.errorString();
}

} // namespace

PrefsTelemetryStore::PrefsTelemetryStore(KeyValueStore& preferences, QString queuePath)
    : preferences_(preferences), queuePath_(std::move(queuePath)),
      writer_(std::make_unique<SerialWorker>(QStringLiteral("telemetry-writer"),
                                             QThread::LowPriority)) {}

// The writer finishes the saves already scheduled before it goes: none is lost at quit.
PrefsTelemetryStore::~PrefsTelemetryStore() = default;

QList<TelemetryEvent> PrefsTelemetryStore::parseQueue(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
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

QList<TelemetryEvent> PrefsTelemetryStore::loadQueue() const {
    const QFileInfo info(queuePath_);
    if (!info.exists() && !info.isSymLink())
        return takeOverStoredQueue();
    QFile file(queuePath_);
    if (info.isSymLink() || !info.isFile() || info.size() > kMaxQueueFileBytes ||
        !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcTelemetry).noquote() << "[Telemetry] ignoring the queue at" << queuePath_;
        return {};
    }
    return parseQueue(file.read(kMaxQueueFileBytes));
}

QList<TelemetryEvent> PrefsTelemetryStore::takeOverStoredQueue() const {
    const QString key = QString::fromLatin1(kQueueKey);
    const QVariant stored = preferences_.value(key);
    if (!stored.isValid())
        return {};
    const QList<TelemetryEvent> events = stored.typeId() == QMetaType::QString
                                             ? parseQueue(stored.toString().toUtf8())
                                             : QList<TelemetryEvent>{};
    writeQueueFile(queuePath_, queueJson(events));
    preferences_.remove(key);
    return events;
}

QFuture<void> PrefsTelemetryStore::saveQueue(const QList<TelemetryEvent>& events) {
    // The list is shared, not copied: the worker turns it into JSON.
    return writer_->run([path = queuePath_, events] { writeQueueFile(path, queueJson(events)); });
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

bool PrefsTelemetryStore::setEnabled(bool value) {
    return preferences_.setValue(QString::fromLatin1(kEnabledKey), value);
}

} // namespace zorvik
