#pragma once

#include "platform/fake/FakeGlobalHotkeys.h"
#include "platform/fake/FakeKeyNames.h"
#include "platform/fake/MemoryKeyValueStore.h"
#include "runner/hotkeys/HotkeyManager.h"
#include "support/ManualClock.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <chrono>
#include <functional>
#include <vector>

namespace zorvik::test {

// A hot-key manager on fakes: a US layout, an in-memory user defaults and a clock that moves
// only when the test says so.
struct HotkeyRig {
    // Native scan codes of the fake layout (X key codes of a pc105 keyboard).
    static constexpr quint32 kNativeA = 38;
    static constexpr quint32 kNativeT = 28;
    static constexpr quint32 kNativeN = 57;
    static constexpr quint32 kNativeEscape = 9;
    static constexpr quint32 kNativeReturn = 36;
    static constexpr quint32 kNativeControlKey = 37;

    HotkeyRig() {
        keyNames.symbols = {{0, "a"},  {6, "z"},  {9, "v"},   {14, "e"},  {17, "t"},
                            {31, "o"}, {35, "p"}, {37, "l"},  {40, "k"},  {45, "n"},
                            {46, "m"}, {49, " "}, {36, "\r"}, {76, "\r"}, {53, "\x1b"}};
        keyNames.nativeKeyCodes = {{kNativeA, 0},
                                   {kNativeT, 17},
                                   {kNativeN, 45},
                                   {kNativeEscape, 53},
                                   {kNativeReturn, 36}};
    }

    // Sends a key event through the application, as the window system would; true when the
    // recording swallowed it.
    static bool sendKey(quint32 nativeScanCode, Qt::KeyboardModifiers modifiers,
                        QEvent::Type type = QEvent::KeyPress) {
        QObject receiver;
        QKeyEvent event(type, Qt::Key_unknown, modifiers, nativeScanCode, 0, 0);
        return QCoreApplication::sendEvent(&receiver, &event);
    }

    MemoryKeyValueStore userDefaults;
    FakeGlobalHotkeys hotkeys;
    FakeKeyNames keyNames;
    ManualClock clock;
    HotkeyManager manager{hotkeys, keyNames, userDefaults, clock};
};

} // namespace zorvik::test
