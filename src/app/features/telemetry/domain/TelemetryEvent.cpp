#include "app/features/telemetry/domain/TelemetryEvent.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace zorvik {

OrderedJsonObject TelemetryEvent::toJson() const {
    OrderedJsonObject json;
    json.insert(QStringLiteral("eventId"), eventId).insert(QStringLiteral("name"), name);
    if (!props.isEmpty()) {
        QJsonObject members;
        for (auto it = props.cbegin(); it != props.cend(); ++it)
            members.insert(it.key(), it.value());
        json.insert(QStringLiteral("props"), members);
    }
    json.insert(QStringLiteral("occurredAt"), formatTime(occurredAt));
    return json;
}

std::optional<TelemetryEvent> TelemetryEvent::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QStringLiteral("eventId"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue time = object.value(QStringLiteral("occurredAt"));
    if (!id.isString() || !name.isString() || !time.isString())
        return std::nullopt;
    const std::optional<QDateTime> occurredAt = parseTime(time.toString());
    if (!occurredAt)
        return std::nullopt;
    TelemetryEvent event{id.toString(), name.toString(), {}, *occurredAt};
    const QJsonObject props = object.value(QStringLiteral("props")).toObject();
    for (auto it = props.constBegin(); it != props.constEnd(); ++it)
        event.props.insert(it.key(), it.value().toVariant().toString());
    return event;
}

QString TelemetryEvent::formatTime(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

std::optional<QDateTime> TelemetryEvent::parseTime(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})(?:\.(\d{1,9}))?(Z|[+-]\d{2}:\d{2})$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Qt keeps milliseconds only: cut the fraction to three digits before parsing.
    const QString fraction = (match.captured(2) + QStringLiteral("000")).left(3);
    const QDateTime time = QDateTime::fromString(
        match.captured(1) + QLatin1Char('.') + fraction + match.captured(3), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toUTC();
}

} // namespace zorvik
