#include "runner/status/KeyEquivalent.h"

#include "ground/keys/KeyCodeTable.h"
#include "ground/keys/ModifierBits.h"
#include "runner/hotkeys/HotkeyManager.h"

namespace zorvik {

QString KeyEquivalent::text() const {
    if (key.isEmpty())
        return {};
    const QString text = HotkeyConfig::modifierGlyphs(modifiers);
    return text + (key == QStringLiteral(" ") ? QStringLiteral("Space") : key.toUpper());
}

KeyEquivalent KeyEquivalent::forHotkey(HotkeyConfig combo, const HotkeyManager& hotkeys) {
    const quint32 modifiers = combo.modifiers & ModifierBits::kKnown;
    if (combo.keyCode == KeyCodeTable::kSpace)
        return {QStringLiteral(" "), modifiers};
    return {hotkeys.character(combo.keyCode).value_or(QString()).toLower(), modifiers};
}

} // namespace zorvik
