#pragma once

#include <QMap>
#include <QPointer>
#include <QString>

namespace zorvik {

class MethodChannel;

// The host's one way to report a usage event: hands it to the main engine, whose telemetry
// service queues and uploads it. The host keeps nothing.
class TelemetryRelay {
public:
    // Sends "telemetryEvent" after the caller's current work, in call order. An event tracked
    // while there is no notes channel, or whose channel goes before the send, is dropped.
    void track(const QString& name, const QMap<QString, QString>& props);

    QPointer<MethodChannel> notesChannel; // set by the main window
};

} // namespace zorvik
