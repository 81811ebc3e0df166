#pragma once

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace zorvik {

// One hot-key combination: a positional key code and modifier bits.
struct HotkeyConfig {
    // Modifier bits, mapped on Linux to Ctrl, Shift, Alt and Super.
    static constexpr quint32 kCommand = 0x100;
    static constexpr quint32 kShift = 0x200;
    static constexpr quint32 kOption = 0x800;
    static constexpr quint32 kControl = 0x1000;
    static constexpr quint32 kKnownModifiers = kCommand | kShift | kOption | kControl;

    quint32 keyCode = 0;
    quint32 modifiers = 0;

    bool operator==(const HotkeyConfig&) const = default;

    // Shift alone would take the key away from every application.
    bool hasRequiredModifier() const { return (modifiers & (kCommand | kOption | kControl)) != 0; }
    bool hasOnlyKnownModifiers() const { return (modifiers & ~kKnownModifiers) == 0; }

    // The modifiers as key-cap glyphs in the order menus show them: ⌃⌥⇧⌘.
    static QString modifierGlyphs(quint32 modifiers);

    QJsonObject toJson() const;
    // None unless an object with "keyCode" and "modifiers", both unsigned 32-bit integers.
    static std::optional<HotkeyConfig> fromJson(const QJsonValue& value);
};

} // namespace zorvik
