#pragma once

#include "runner/status/KeyEquivalent.h"

namespace zorvik {

class KeyValueStore;

// The key beside "Settings…": the App's own shortcut for its settings, read from the entry the
// App's preferences store writes.
class SettingsShortcutHint {
public:
    static constexpr const char* kPreferencesKey = "localShortcut.openSettings.v1";

    // ⌘, when the entry is missing, not JSON or not an object; otherwise its "keyChar" as
    // written (no key without one) with the modifiers whose flags are the boolean true.
    static KeyEquivalent read(const KeyValueStore& preferences);
};

} // namespace zorvik
