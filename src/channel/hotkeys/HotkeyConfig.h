#pragma once

#include "ground/keys/ModifierBits.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace zorvik {

// One hot-key combination: a positional key code and modifier bits (ModifierBits).
struct HotkeyConfig {
    quint32 keyCode = 0;
    quint32 modifiers = 0;

    bool operator==(const HotkeyConfig&) const = default;

    // Shift alone would take the key away from every application.
    bool hasRequiredModifier() const {
        return (modifiers &
                (ModifierBits::kCommand | ModifierBits::kOption | ModifierBits::kControl)) != 0;
    }
    bool hasOnlyKnownModifiers() const { return (modifiers & ~ModifierBits::kKnown) == 0; }

    // The modifiers as key-cap glyphs in the order menus show them: ⌃⌥⇧⌘.
    static QString modifierGlyphs(quint32 modifiers);

    QJsonObject toJson() const;
    // None unless an object with "keyCode" and "modifiers", both unsigned 32-bit integers.
    static std::optional<HotkeyConfig> fromJson(const QJsonValue& value);
};

} // namespace zorvik
