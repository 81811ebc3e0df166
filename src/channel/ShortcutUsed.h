#pragma once

#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace zorvik {

// A global hot key was pressed: "shortcutUsed" to the main engine, for its usage telemetry
// (keys in TelemetryKeys.h).
struct ShortcutUsed {
    // None when the call carries no id the App can hold.
    std::optional<int> id;

    QVariantMap toMap() const;
    // Lenient: an id that is missing, no integer, or beyond an int is none.
    static ShortcutUsed fromMap(const QVariant& arguments);

    bool operator==(const ShortcutUsed&) const = default;
};

} // namespace zorvik
