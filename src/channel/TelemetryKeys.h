#pragma once

// The keys of the usage events the host hands to the main engine: "telemetryEvent"
// (TelemetryEventPayload) and "shortcutUsed" (ShortcutUsed).
namespace zorvik::TelemetryKeys {

inline constexpr const char* kName = "name";
inline constexpr const char* kProps = "props";
inline constexpr const char* kId = "id";

} // namespace zorvik::TelemetryKeys
