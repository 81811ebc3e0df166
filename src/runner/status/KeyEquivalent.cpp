#include "runner/status/KeyEquivalent.h"

#include "runner/hotkeys/HotkeyManager.h"

namespace zorvik {

QString KeyEquivalent::text() const {
    if (key.isEmpty())
        return {};
    const QString text = HotkeyConfig::modifierGlyphs(modifiers);
    return text + (key == QStringLiteral(" ") ? QStringLiteral("Space") : key.toUpper());
}

KeyEquivalent KeyEquivalent::forHotkey(HotkeyConfig combo, const HotkeyManager& hotkeys) {
    const quint32 modifiers = combo.modifiers & HotkeyConfig::kKnownModifiers;
    if (combo.keyCode == HotkeyManager::kSpaceKeyCode)
        return {QStringLiteral(" "), modifiers};
    return {hotkeys.character(combo.keyCode).value_or(QString()).toLower(), modifiers};
}

} // namespace zorvik
