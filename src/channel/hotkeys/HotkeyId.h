#pragma once

namespace zorvik {

// The global hot keys; 7 is not an id.
enum class HotkeyId : int {
    toggleApp = 1,
    clipboard = 2,
    translate = 3,
    spelling = 4,
    improve = 5,
    restoreLast = 6,
    lockTrackpad = 8,
    lockKeyboard = 9,
    muteMic = 10,
};

} // namespace zorvik
