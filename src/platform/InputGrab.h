#pragma once

#include <QtGlobal>

#include <functional>

namespace zorvik {

// Sole possession of the keyboard or the pointer: while held, no other application receives
// their events. The display server releases it when this process ends, however it ends, so a
// crash never leaves the machine without input. GUI thread only.
class InputGrab {
public:
    enum class Device { Keyboard, Pointer };
    enum class Result {
        Ok,
        Refused,     // another client holds the device
        Unavailable, // no display server
    };

    virtual ~InputGrab() = default;

    // One grab at a time: grabbing again first releases the running one.
    virtual Result grab(Device device) = 0;
    virtual void release() = 0;
    // While the keyboard is held, each key press: the stored key code (none for keys outside
    // the key-code table) and the stored modifier bits of Shift, Ctrl, Alt and Super only.
    virtual void setKeyPressHandler(std::function<void(quint32 keyCode, quint32 modifiers)>) = 0;
};

} // namespace zorvik
