#include "platform/fake/MemoryKeyValueStore.h"
#include "platform/linux/X11EventSource.h"
#include "platform/linux/X11FrontmostApplication.h"
#include "platform/linux/X11GlobalHotkeys.h"
#include "platform/linux/X11KeyNames.h"
#include "runner/hotkeys/HotkeyManager.h"

#include "ground/keys/ModifierBits.h"
#include "support/ForeignKeyGrab.h"
#include "support/FutureWait.h"
#include "support/X11WindowActivation.h"
#include "support/XvfbSession.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <vector>

namespace zorvik {
namespace {

using test::ForeignKeyGrab;
using test::waitUntil;
using test::XvfbSession;
using namespace std::chrono_literals;

class HotkeysX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        hotkeys.setPressedHandler([this](int id) { pressed.push_back(id); });
        manager.loadConfigs();
        manager.registerAll();
    }
    void TearDown() override { manager.pauseAll(); }

    X11EventSource events;
    X11KeyNames keyNames{events};
    X11GlobalHotkeys hotkeys{events, keyNames};
    MemoryKeyValueStore userDefaults;
    HotkeyManager manager{hotkeys, keyNames, userDefaults};
    std::vector<int> pressed;
};

TEST_F(HotkeysX11Test, DisplayFollowsTheKeyboardLayout) {
    EXPECT_EQ(manager.displayString(6, ModifierBits::kCommand), QString::fromUtf8("⌘Z"));
    int exitCode = -1;
    XvfbSession::run("setxkbmap", {"de"}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    EXPECT_TRUE(waitUntil([&] {
        return manager.displayString(6, ModifierBits::kCommand) == QString::fromUtf8("⌘Y");
    }));
    EXPECT_EQ(manager.displayString(24, ModifierBits::kCommand), QString::fromUtf8("⌘?"));
    XvfbSession::run("setxkbmap", {"us"}, &exitCode);
    EXPECT_TRUE(waitUntil([&] {
        return manager.displayString(6, ModifierBits::kCommand) == QString::fromUtf8("⌘Z");
    }));
}

TEST_F(HotkeysX11Test, ARefusedCombinationKeepsThePreviousOneWorking) {
    ForeignKeyGrab other;
    ASSERT_TRUE(other.grab(*keyNames.nativeKeyCode(45), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));

    EXPECT_EQ(
        manager.set(HotkeyId::translate, {45, ModifierBits::kCommand | ModifierBits::kOption}),
        HotkeyError::registrationFailed);

    XvfbSession::run("xdotool", {"key", "ctrl+alt+super+t"});
    EXPECT_TRUE(waitUntil([&] { return !pressed.empty(); }));
    EXPECT_EQ(pressed, std::vector<int>{int(HotkeyId::translate)});
}

TEST_F(HotkeysX11Test, RecordingCapturesAKeyTypedIntoOurWindow) {
    QWindow window;
    window.resize(200, 200);
    X11FrontmostApplication frontmost;
    ASSERT_TRUE(test::showActive(window, frontmost));
    ASSERT_TRUE(waitUntil([&] { return window.isActive(); }));

    std::vector<HotkeyRecording> results;
    manager.startRecording(6s, [&](const HotkeyRecording& r) { results.push_back(r); });
    // A bound combination is captured, not fired.
    XvfbSession::run("xdotool", {"key", "ctrl+alt+super+t"});
    ASSERT_TRUE(waitUntil([&] { return !results.empty(); }));
    EXPECT_FALSE(results[0].cancelled);
    EXPECT_EQ(results[0].keyCode, 17u);
    EXPECT_EQ(results[0].modifiers, 0x1900u);
    EXPECT_EQ(results[0].display, QString::fromUtf8("⌃⌥⌘T"));
    EXPECT_TRUE(pressed.empty());
}

// ⇧ changes what the key types ("!"), not the key: the recording keeps the 1 key.
TEST_F(HotkeysX11Test, RecordingAShiftedDigitKeepsTheDigitKey) {
    QWindow window;
    window.resize(200, 200);
    X11FrontmostApplication frontmost;
    ASSERT_TRUE(test::showActive(window, frontmost));
    ASSERT_TRUE(waitUntil([&] { return window.isActive(); }));
    XvfbSession::run("xset", {"r", "on"});

    std::vector<HotkeyRecording> results;
    manager.startRecording(6s, [&](const HotkeyRecording& r) { results.push_back(r); });
    XvfbSession::run("xdotool", {"keydown", "shift+ctrl+1"});
    QTest::qWait(150);
    XvfbSession::run("xdotool", {"keyup", "1+ctrl+shift"});
    ASSERT_TRUE(waitUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results[0].keyCode, 18u);
    EXPECT_EQ(results[0].modifiers, ModifierBits::kShift | ModifierBits::kCommand);
    EXPECT_EQ(results[0].display, QString::fromUtf8("⇧⌘1"));
}

} // namespace
} // namespace zorvik
