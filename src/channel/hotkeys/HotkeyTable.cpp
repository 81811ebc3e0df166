#include "channel/hotkeys/HotkeyTable.h"

namespace zorvik {
namespace {

constexpr quint32 kShiftCommand = HotkeyConfig::kShift | HotkeyConfig::kCommand;
constexpr quint32 kControlOptionCommand =
    HotkeyConfig::kControl | HotkeyConfig::kOption | HotkeyConfig::kCommand;

constexpr std::array<HotkeyTable::Row, 9> kRows{{
    {HotkeyId::toggleApp, {49, kShiftCommand}, "Open notes", "toggle_app"},
    {HotkeyId::clipboard, {9, kShiftCommand}, "Clipboard history", "clipboard"},
    {HotkeyId::translate, {17, kControlOptionCommand}, "Translate", "translate"},
    {HotkeyId::spelling, {31, kControlOptionCommand}, "Spelling & grammar", "spelling"},
    {HotkeyId::improve, {14, kControlOptionCommand}, "Improve / rewrite", "improve"},
    {HotkeyId::restoreLast, {37, kControlOptionCommand}, "Restore last AI result", "restore_last"},
    {HotkeyId::lockTrackpad,
     {35, kControlOptionCommand},
     "Lock trackpad (cleaning)",
     "lock_trackpad"},
    {HotkeyId::lockKeyboard,
     {40, kControlOptionCommand},
     "Lock keyboard (cleaning)",
     "lock_keyboard"},
    {HotkeyId::muteMic, {46, kControlOptionCommand}, "Mute microphone (meetings)", "mute_mic"},
}};

} // namespace

const std::array<HotkeyTable::Row, 9>& HotkeyTable::rows() {
    return kRows;
}

std::optional<HotkeyId> HotkeyTable::idFromInt(qint64 value) {
    for (const Row& row : kRows) {
        if (qint64(row.id) == value)
            return row.id;
    }
    return std::nullopt;
}

} // namespace zorvik
