#pragma once

#include <Qt>

#include <optional>

class QKeyEvent;

namespace zorvik {

// A key event as the main window's keyboard rules read it. "⌘" of those rules is Control here.
struct KeyPress {
    enum class Phase { down, repeat, up };

    Phase phase = Phase::down;
    int key = 0; // Qt::Key: the logical key
    Qt::KeyboardModifiers modifiers;
    quint32 nativeScanCode = 0; // the display server's key code; 0 when unknown

    // Null for the release half of an auto-repeat pair: X11 repeats a held key as release and
    // press, and only the final release ends the hold.
    static std::optional<KeyPress> from(const QKeyEvent& event);

    bool command() const { return modifiers.testFlag(Qt::ControlModifier); }
    bool shift() const { return modifiers.testFlag(Qt::ShiftModifier); }
    bool isModifierKey() const;
    bool isEnter() const { return key == Qt::Key_Return || key == Qt::Key_Enter; }
};

} // namespace zorvik
