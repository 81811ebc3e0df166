#pragma once

#include "channel/hotkeys/HotkeyConfig.h"
#include "channel/hotkeys/HotkeyId.h"

#include <QtGlobal>

#include <array>
#include <optional>

namespace zorvik {

// Every hot key with its default combination, its label in the settings, its name in usage
// telemetry and the host's log line of a press, in ascending id order. Shared by the host and the
// App, which counts the presses.
class HotkeyTable {
public:
    struct Row {
        HotkeyId id;
        HotkeyConfig defaultCombo;
        const char* appLabel;
        const char* telemetryName;
        // Names the default combination, also after a rebinding; none for the main window's key.
        const char* logLine;
    };

    static const std::array<Row, 9>& rows();
    // None for an integer that is not a hot-key id.
    static std::optional<HotkeyId> idFromInt(qint64 value);
    // The row of an id; none for an integer that is not a hot-key id.
    static const Row* row(qint64 value);
};

} // namespace zorvik
