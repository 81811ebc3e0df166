#pragma once

#include <QString>

namespace zorvik {

// One global hot key as the host reports it.
struct Hotkey {
    int id = 0;
    int keyCode = 0;   // the host's key code
    int modifiers = 0; // the host's modifier bits
    QString display;   // the host's rendering, such as ⌃⌥⌘T
    bool isDefault = false;

    bool operator==(const Hotkey&) const = default;

    // The settings label of the id, or "Hotkey <id>" for an id the App does not know.
    QString label() const;
};

} // namespace zorvik
