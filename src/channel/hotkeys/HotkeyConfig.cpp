/*
 * Validates and serialises one hot-key combination as JSON, and renders its modifiers as glyphs.
 * fromJson accepts an object only when both of its numbers pass unsigned32.
 */
#include "channel/hotkeys/HotkeyConfig.h"

#include "ground/keys/ModifierBits.h"

#include <cmath>
#include <limits>

namespace zorvik {
namespace {

// JSON numbers are doubles, so a value passes only as a whole number from 0 to 4294967295. For
// example, 3.5, -1 or the string "9" each give none.
std::optional<quint32> unsigned32(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < 0 || number > std::numeric_limits<quint32>::max() || number != std::floor(number))
        return std::nullopt;
    return quint32(number);
}

} // namespace

// Appends one glyph per set bit in a fixed order, whatever the bit order. Unknown bits add
// nothing, so 0 gives an empty string.
QString HotkeyConfig::modifierGlyphs(quint32 modifiers) {
    QString text;
    if (modifiers & ModifierBits::kControl)
        text += QStringLiteral("⌃");
    if (modifiers & ModifierBits::kOption)
        text += QStringLiteral("⌥");
    if (modifiers & ModifierBits::kShift)
        text += QStringLiteral("⇧");
    if (modifiers & ModifierBits::kCommand)
        text += QStringLiteral("⌘");
    return text;
}

QJsonObject HotkeyConfig::toJson() const {
    // Widened to qint64 so values above the int range keep their value in the JSON number.
    return {{"keyCode", qint64(keyCode)}, {"modifiers", qint64(modifiers)}};
}

std::optional<HotkeyConfig> HotkeyConfig::fromJson(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const std::optional<quint32> keyCode = unsigned32(object.value("keyCode"));
    const std::optional<quint32> modifiers = unsigned32(object.value("modifiers"));
    if (!keyCode || !modifiers)
        return std::nullopt;
    return HotkeyConfig{*keyCode, *modifiers};
}

} // namespace zorvik
