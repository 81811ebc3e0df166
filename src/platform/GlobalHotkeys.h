#pragma once

#include <QtGlobal>

#include <functional>

namespace zorvik {

// System-wide key combinations, each registered under an id. Key codes and modifier bits are the
// stored ones (KeyCodeTable, ModifierBits).
class GlobalHotkeys {
public:
    enum class Status {
        Ok = 0,
        Refused = 1,     // another client holds the combination
        NoSuchKey = 2,   // the key code has no key in the current keymap
        Unavailable = 3, // no connection to the display server
    };

    virtual ~GlobalHotkeys() = default;

    // Registering an id replaces its previous registration, also when the new one fails.
    virtual Status registerHotkey(int id, quint32 keyCode, quint32 modifiers) = 0;
    // An id that is not registered is no error.
    virtual void unregisterHotkey(int id) = 0;
    // Called on the GUI thread with the id, once per press; auto-repeats are not reported.
    virtual void setPressedHandler(std::function<void(int id)> handler) = 0;
};

} // namespace zorvik
