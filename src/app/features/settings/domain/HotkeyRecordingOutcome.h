#pragma once

#include <QString>

#include <variant>

namespace zorvik {

// A combination the host captured while recording.
struct HotkeyRecordingCaptured {
    int keyCode = 0;
    int modifiers = 0;
    QString display;

    bool operator==(const HotkeyRecordingCaptured&) const = default;
};

// The recording ended without a key (Escape, time-out, cancel).
struct HotkeyRecordingCancelled {
    bool operator==(const HotkeyRecordingCancelled&) const = default;
};

using HotkeyRecordingOutcome = std::variant<HotkeyRecordingCaptured, HotkeyRecordingCancelled>;

} // namespace zorvik
