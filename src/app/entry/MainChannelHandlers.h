#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace zorvik {

class AppEngine;

// The host-to-App methods the main engine answers itself: "openSettings", "shortcutUsed",
// "telemetryEvent".
class MainChannelHandlers {
public:
    static void registerOpenSettings(AppEngine& engine);
    static void registerTelemetry(AppEngine& engine);

    struct TelemetryEventArgs {
        QString name;
        QMap<QString, QString> properties;
    };
    // The id of a "shortcutUsed" call, when the arguments are a map holding an integer "id".
    static std::optional<int> readShortcutId(const QVariant& arguments);
    // The event of a "telemetryEvent" call, when the arguments name one.
    static std::optional<TelemetryEventArgs> readTelemetryEvent(const QVariant& arguments);
};

} // namespace zorvik
