/*
 * Copies a usage event between the struct and its "telemetryEvent" channel map, where props travel
 * as a map of string values.
 */
#include "channel/TelemetryEventPayload.h"

#include "channel/ChannelArguments.h"
#include "channel/StrictChannelArguments.h"
#include "channel/TelemetryKeys.h"

namespace zorvik {

namespace Key = TelemetryKeys;

QVariantMap TelemetryEventPayload::toMap() const {
    QVariantMap properties;
    // Each string property is wrapped in a QVariant so the map can go over the channel.
    for (auto it = props.cbegin(); it != props.cend(); ++it)
        properties.insert(it.key(), it.value());
    return {{Key::kName, name}, {Key::kProps, properties}};
}

TelemetryEventPayload TelemetryEventPayload::fromMap(const QVariant& arguments) {
    const ChannelArguments args(arguments);
    TelemetryEventPayload event{args.string(Key::kName), {}};
    const QVariantMap entries = args.map(Key::kProps);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        event.props.insert(it.key(), StrictChannelArguments::textForm(it.value()));
    return event;
}

} // namespace zorvik
