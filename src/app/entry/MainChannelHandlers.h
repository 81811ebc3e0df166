#pragma once

namespace zorvik {

class AppEngine;

// The host-to-App methods the main engine answers itself: "openSettings", "shortcutUsed",
// "telemetryEvent".
class MainChannelHandlers {
public:
    static void registerOpenSettings(AppEngine& engine);
    static void registerTelemetry(AppEngine& engine);
};

} // namespace zorvik
