#pragma once

#include "channel/hotkeys/HotkeyConfig.h"

#include <QString>

namespace zorvik {

class HotkeyManager;

// The key a menu line shows at its right: a key as the menu keeps it (lower case, " " for the
// space bar) and the modifier bits of HotkeyConfig.
struct KeyEquivalent {
    QString key; // empty: the line shows no key
    quint32 modifiers = 0;

    bool operator==(const KeyEquivalent&) const = default;

    // "⇧⌘E", "⇧⌘Space", "⌘,"; empty when there is no key.
    QString text() const;
    // A hot-key combination: its key in the current layout, none when the layout has none.
    static KeyEquivalent forHotkey(HotkeyConfig combo, const HotkeyManager& hotkeys);
};

} // namespace zorvik
