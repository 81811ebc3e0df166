#pragma once

#include "app/features/settings/domain/Hotkey.h"
#include "app/features/settings/domain/HotkeyRecordingState.h"
#include "app/features/settings/domain/HotkeySetErrorCode.h"

#include <optional>

namespace zorvik {

// One row of the settings' hot-key list.
struct HotkeyRowState {
    Hotkey hotkey;
    HotkeyRecordingState state = HotkeyRecordingState::idle;
    std::optional<HotkeySetErrorCode> errorCode;

    bool operator==(const HotkeyRowState&) const = default;

    HotkeyRowState copyWith(HotkeyRecordingState newState,
                            std::optional<Hotkey> newHotkey = std::nullopt,
                            std::optional<HotkeySetErrorCode> newErrorCode = std::nullopt,
                            bool clearError = false) const {
        return {newHotkey.value_or(hotkey), newState,
                clearError ? std::nullopt : (newErrorCode ? newErrorCode : errorCode)};
    }
};

} // namespace zorvik
