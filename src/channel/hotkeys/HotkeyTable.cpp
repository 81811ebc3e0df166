/*
 * Holds the nine hot keys' fixed defaults, labels, telemetry names and log lines in one constant
 * array. It finds a row by its integer id with a linear search. rows() exposes the array itself,
 * and idFromInt goes through row(), so the two always agree on which integers are ids.
 */
#include "channel/hotkeys/HotkeyTable.h"

#include "ground/keys/ModifierBits.h"

namespace zorvik {
namespace {

// The main window and clipboard keys default to Shift and Command; every other default uses
// Control, Option and Command.
constexpr quint32 kShiftCommand = ModifierBits::kShift | ModifierBits::kCommand;
constexpr quint32 kControlOptionCommand =
    ModifierBits::kControl | ModifierBits::kOption | ModifierBits::kCommand;

// Rows are in ascending id order. Only the main window's row has a null logLine.
constexpr std::array<HotkeyTable::Row, 9> kRows{{
    {HotkeyId::toggleApp, {49, kShiftCommand}, "Open notes", "toggle_app", nullptr},
    {HotkeyId::clipboard,
     {9, kShiftCommand},
     "Clipboard history",
     "clipboard",
     "[Clipboard] hotkey Shift+Cmd+V (id=2) fired"},
    {HotkeyId::translate,
     {17, kControlOptionCommand},
     "Translate",
     "translate",
     "[Translate] hotkey Control+Option+Cmd+T (id=3) fired"},
    {HotkeyId::spelling,
     {31, kControlOptionCommand},
     "Spelling & grammar",
     "spelling",
     "[Translate] hotkey Control+Option+Cmd+O (id=4) fired"},
    {HotkeyId::improve,
     {14, kControlOptionCommand},
     "Improve / rewrite",
     "improve",
     "[Translate] hotkey Control+Option+Cmd+E (id=5) fired"},
    {HotkeyId::restoreLast,
     {37, kControlOptionCommand},
     "Restore last AI result",
     "restore_last",
     "[Translate] hotkey Control+Option+Cmd+L (id=6) fired — restore last"},
    {HotkeyId::lockTrackpad,
     {35, kControlOptionCommand},
     "Lock trackpad (cleaning)",
     "lock_trackpad",
     "[InputLock] hotkey (id=8) fired — toggle trackpad lock"},
    {HotkeyId::lockKeyboard,
     {40, kControlOptionCommand},
     "Lock keyboard (cleaning)",
     "lock_keyboard",
     "[InputLock] hotkey (id=9) fired — lock keyboard"},
    {HotkeyId::muteMic,
     {46, kControlOptionCommand},
     "Mute microphone (meetings)",
     "mute_mic",
     "[MicMute] hotkey (id=10) fired — toggle mic mute"},
}};

} // namespace

const std::array<HotkeyTable::Row, 9>& HotkeyTable::rows() {
    return kRows;
}

std::optional<HotkeyId> HotkeyTable::idFromInt(qint64 value) {
    const Row* found = row(value);
    return found ? std::optional<HotkeyId>(found->id) : std::nullopt;
}

// Compares each row's id as an integer: 3 returns the Translate row, while 7 or 0 match nothing
// and give null.
const HotkeyTable::Row* HotkeyTable::row(qint64 value) {
    for (const Row& candidate : kRows) {
        if (qint64(candidate.id) == value)
            return &candidate;
    }
    return nullptr;
}

} // namespace zorvik
