#include "runner/relays/TelemetryRelay.h"

#include "channel/MenuMethods.h"
#include "channel/MethodChannel.h"
#include "channel/TelemetryEventPayload.h"

namespace zorvik {

void TelemetryRelay::track(const QString& name, const QMap<QString, QString>& props) {
    MethodChannel* channel = notesChannel;
    if (!channel)
        return;
    const QVariantMap arguments = TelemetryEventPayload{name, props}.toMap();
    // The channel is the context: a send queued for a channel destroyed meanwhile never runs.
    QMetaObject::invokeMethod(
        channel,
        [channel, arguments] {
            channel->invokeMethod(QString::fromLatin1(MenuMethods::kTelemetryEvent), arguments);
        },
        Qt::QueuedConnection);
}

} // namespace zorvik
