#pragma once

namespace zorvik {

// The keys the clipboard panel's keyboard model tells apart.
enum class ClipboardKey { escape, down, up, right, left, enter, s, o, p, f, space, forwardDelete, other };

struct ClipboardKeyEvent {
    ClipboardKey key = ClipboardKey::other;
    bool command = false; // ⌘, which is Ctrl here
    bool isRepeat = false;
    bool searchFieldFocused = false;
};

} // namespace zorvik
