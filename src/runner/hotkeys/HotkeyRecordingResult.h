#pragma once

#include <QString>

#include <utility>

namespace zorvik {

// The outcome of a hot-key recording: a captured combination, or a cancellation.
struct HotkeyRecordingResult {
    bool captured = false;
    quint32 keyCode = 0;
    quint32 modifiers = 0;
    QString display;

    static HotkeyRecordingResult cancellation() { return {}; }
    static HotkeyRecordingResult capture(quint32 keyCode, quint32 modifiers, QString display) {
        return {true, keyCode, modifiers, std::move(display)};
    }
};

} // namespace zorvik
