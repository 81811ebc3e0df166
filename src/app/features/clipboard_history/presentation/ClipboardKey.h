/*
 * Reduces Qt key codes to the few keys the panel's keyboard model tells apart, and
 * ClipboardKeyEvent carries one of them with the command, repeat and search-focus flags.
 */
#pragma once

#include <Qt>

namespace zorvik {

// The keys the clipboard panel's keyboard model tells apart.
enum class ClipboardKey {
    escape,
    down,
    up,
    right,
    left,
    enter,
    s,
    o,
    p,
    f,
    space,
    forwardDelete,
    other
};

struct ClipboardKeyEvent {
    ClipboardKey key = ClipboardKey::other;
    bool command = false; // ⌘, which is Ctrl here
    bool isRepeat = false;
    bool searchFieldFocused = false;
};

inline ClipboardKey clipboardKeyFromQt(int key) {
    switch (key) {
    case Qt::Key_Escape:
        return ClipboardKey::escape;
    case Qt::Key_Down:
        return ClipboardKey::down;
    case Qt::Key_Up:
        return ClipboardKey::up;
    case Qt::Key_Right:
        return ClipboardKey::right;
    case Qt::Key_Left:
        return ClipboardKey::left;
    // The main Return key and the keypad Enter act alike.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ClipboardKey::enter;
    case Qt::Key_S:
        return ClipboardKey::s;
    case Qt::Key_O:
        return ClipboardKey::o;
    case Qt::Key_P:
        return ClipboardKey::p;
    case Qt::Key_F:
        return ClipboardKey::f;
    case Qt::Key_Space:
        return ClipboardKey::space;
    case Qt::Key_Delete:
        return ClipboardKey::forwardDelete;
    // Every unlisted key falls here; only the table rows without a key can match it.
    default:
        return ClipboardKey::other;
    }
}

} // namespace zorvik
