#include "ground/keys/KeyCodeTable.h"
#include "ground/keys/ModifierBits.h"
#include "platform/linux/X11EventSource.h"
#include "platform/linux/X11GlobalHotkeys.h"
#include "platform/linux/X11KeyNames.h"

#include "support/ForeignKeyGrab.h"
#include "support/FutureWait.h"
#include "support/XvfbSession.h"

#include <QThread>
#include <gtest/gtest.h>

#include <vector>

namespace zorvik {
namespace {

using test::ForeignKeyGrab;
using test::waitUntil;
using test::XvfbSession;

constexpr quint32 kCmdOpt = ModifierBits::kCommand | ModifierBits::kOption; // Ctrl+Alt
constexpr quint16 kXCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
constexpr quint32 kKeyN = 45;
constexpr quint32 kKeyB = 11;
constexpr quint32 kKeyM = 46;

bool xdotool(const QStringList& args) {
    int exitCode = -1;
    XvfbSession::run("xdotool", args, &exitCode);
    return exitCode == 0;
}

// Sets the server's keymap (setxkbmap arguments) and restores the US layout with the rules'
// key codes when the test ends, pass or fail.
struct LayoutGuard {
    ~LayoutGuard() { XvfbSession::run("setxkbmap", {"-keycodes", "evdev", "us"}); }
    bool set(const QStringList& arguments) {
        int exitCode = -1;
        XvfbSession::run("setxkbmap", arguments, &exitCode);
        return exitCode == 0;
    }
};

class X11HotkeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        hotkeys.setPressedHandler([this](int id) { pressed.push_back(id); });
    }

    // Presses one more time and waits for it, so every earlier press has been read.
    bool pressAndWait(const QString& combination, std::size_t expectedCount) {
        return xdotool({"key", combination}) &&
               waitUntil([&] { return pressed.size() >= expectedCount; });
    }

    X11EventSource events;
    X11KeyNames keyNames{events};
    X11GlobalHotkeys hotkeys{events, keyNames};
    std::vector<int> pressed;
};

TEST_F(X11HotkeysTest, AGrabFiresWithAndWithoutLockKeys) {
    ASSERT_EQ(hotkeys.registerHotkey(7, kKeyN, kCmdOpt), GlobalHotkeys::Status::Ok);

    ASSERT_TRUE(pressAndWait("ctrl+alt+n", 1));
    for (const char* lock : {"Caps_Lock", "Num_Lock"}) {
        SCOPED_TRACE(lock);
        ASSERT_TRUE(xdotool({"key", lock}));
        EXPECT_TRUE(pressAndWait("ctrl+alt+n", pressed.size() + 1));
        ASSERT_TRUE(xdotool({"key", lock}));
    }
    EXPECT_EQ(pressed, (std::vector<int>{7, 7, 7}));
}

TEST_F(X11HotkeysTest, AHeldKeyFiresOnce) {
    ASSERT_EQ(hotkeys.registerHotkey(7, kKeyN, kCmdOpt), GlobalHotkeys::Status::Ok);
    ASSERT_TRUE(xdotool({"keydown", "ctrl+alt+n"}));
    // Longer than the server's auto-repeat delay and several repeat intervals.
    QThread::msleep(1200);
    ASSERT_TRUE(xdotool({"keyup", "ctrl+alt+n"}));
    ASSERT_TRUE(pressAndWait("ctrl+alt+n", 2));
    EXPECT_EQ(pressed, (std::vector<int>{7, 7}));
}

TEST_F(X11HotkeysTest, ACombinationAnotherClientHoldsIsRefused) {
    const std::optional<xcb_keycode_t> keyM = keyNames.nativeKeyCode(kKeyM);
    ASSERT_TRUE(keyM);
    ForeignKeyGrab other;
    ASSERT_TRUE(other.grab(*keyM, kXCtrlAlt));
    EXPECT_EQ(hotkeys.registerHotkey(3, kKeyM, kCmdOpt), GlobalHotkeys::Status::Refused);

    other.releaseAll();
    EXPECT_EQ(hotkeys.registerHotkey(3, kKeyM, kCmdOpt), GlobalHotkeys::Status::Ok);
}

TEST_F(X11HotkeysTest, RegisteringAnIdAgainReleasesItsPreviousGrab) {
    ASSERT_EQ(hotkeys.registerHotkey(1, kKeyN, kCmdOpt), GlobalHotkeys::Status::Ok);
    ASSERT_EQ(hotkeys.registerHotkey(1, kKeyB, kCmdOpt), GlobalHotkeys::Status::Ok);

    ForeignKeyGrab other;
    EXPECT_TRUE(other.grab(*keyNames.nativeKeyCode(kKeyN), kXCtrlAlt));
    ASSERT_TRUE(pressAndWait("ctrl+alt+b", 1));
    EXPECT_EQ(pressed, std::vector<int>{1});

    hotkeys.unregisterHotkey(1);
    EXPECT_TRUE(other.grab(*keyNames.nativeKeyCode(kKeyB), kXCtrlAlt));
}

TEST_F(X11HotkeysTest, KeyNamesFollowTheLayout) {
    const std::optional<xcb_keycode_t> keyZ = keyNames.nativeKeyCode(6);
    ASSERT_TRUE(keyZ);
    EXPECT_EQ(keyNames.keyCodeFromNative(*keyZ), 6u);
    EXPECT_EQ(keyNames.symbol(6), "z");
    EXPECT_EQ(keyNames.symbol(36), "\r");
    EXPECT_EQ(keyNames.symbol(123), std::nullopt); // the left arrow has no text

    LayoutGuard layout;
    ASSERT_TRUE(layout.set({"de"}));
    EXPECT_TRUE(waitUntil([&] { return keyNames.symbol(6) == "y"; }));
    EXPECT_EQ(keyNames.symbol(16), "z");
    EXPECT_EQ(keyNames.symbol(24), std::nullopt); // a dead acute accent
    // Positions stay: the key is the same whatever it is called.
    EXPECT_EQ(keyNames.nativeKeyCode(6), keyZ);
}

// Another keyboard description moves keys to other X key codes: the grabs move with them.
TEST_F(X11HotkeysTest, GrabsAreMadeAgainWhenTheKeyboardMappingChanges) {
    constexpr quint32 kHome = 115;
    ASSERT_EQ(hotkeys.registerHotkey(4, kHome, kCmdOpt), GlobalHotkeys::Status::Ok);
    const std::optional<xcb_keycode_t> before = keyNames.nativeKeyCode(kHome);
    ASSERT_TRUE(before);

    LayoutGuard layout;
    ASSERT_TRUE(layout.set({"-keycodes", "xfree86", "us"}));
    ASSERT_TRUE(waitUntil([&] { return keyNames.nativeKeyCode(kHome) != before; }));
    ASSERT_TRUE(pressAndWait("ctrl+alt+Home", 1));
    EXPECT_EQ(pressed, std::vector<int>{4});

    // The old key code is free again: another client may grab it.
    ForeignKeyGrab other;
    EXPECT_TRUE(other.grab(*before, kXCtrlAlt));
}

TEST_F(X11HotkeysTest, EveryKeyCodeOfTheTableHasAKey) {
    int entries = 0;
    for (quint32 keyCode = 0; keyCode < 128; ++keyCode) {
        if (!KeyCodeTable::xkbName(keyCode))
            continue;
        ++entries;
        const std::optional<xcb_keycode_t> native = keyNames.nativeKeyCode(keyCode);
        ASSERT_TRUE(native) << KeyCodeTable::xkbName(keyCode);
        EXPECT_EQ(keyNames.keyCodeFromNative(*native), keyCode) << KeyCodeTable::xkbName(keyCode);
    }
    EXPECT_GT(entries, 100);
}

} // namespace
} // namespace zorvik
