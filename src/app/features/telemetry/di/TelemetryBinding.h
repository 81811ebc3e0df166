#pragma once

namespace zorvik {

class AppEngine;

// Registers the telemetry objects of the main engine, lazily: store, sender, service (also as the
// engine's TelemetryTracker) and the settings controller.
class TelemetryBinding {
public:
    static void dependencies(AppEngine& engine);
};

} // namespace zorvik
