/*
 * Defines the states of recording a hot key and gives each one a text name.
 */
#pragma once

namespace zorvik {

enum class HotkeyRecordingState { idle, recording, saving, error };

inline const char* hotkeyRecordingStateName(HotkeyRecordingState state) {
    switch (state) {
    case HotkeyRecordingState::idle:
        return "idle";
    case HotkeyRecordingState::recording:
        return "recording";
    case HotkeyRecordingState::saving:
        return "saving";
    case HotkeyRecordingState::error:
        return "error";
    }
    // Reached only for a value outside the four enumerators, which then reads as "idle".
    return "idle";
}

} // namespace zorvik
