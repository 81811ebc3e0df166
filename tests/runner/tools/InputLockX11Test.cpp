#include "platform/fake/FakeGlobalHotkeys.h"
#include "platform/fake/MemoryKeyValueStore.h"
#include "platform/linux/X11EventSource.h"
#include "platform/linux/X11FrontmostApplication.h"
#include "platform/linux/X11InputGrab.h"
#include "platform/linux/X11KeyNames.h"
#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"
#include "runner/hotkeys/HotkeyManager.h"
#include "runner/tools/InputLockController.h"
#include "support/FutureWait.h"
#include "support/X11WindowActivation.h"
#include "support/XvfbSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>

namespace zorvik {
namespace {

using test::waitUntil;
using test::XvfbSession;

// Lets the server and the event loop settle for a moment, for checks that nothing happened.
void settle(int ms = 400) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Whether some client holds the keyboard: a grab of our own is refused then.
bool keyboardHeldByAnother() {
    XcbConnection x;
    const XcbReply<xcb_grab_keyboard_reply_t> reply(
        xcb_grab_keyboard_reply(x.get(),
                                xcb_grab_keyboard(x.get(), 0, x.root(), XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr));
    const bool refused = !reply || reply->status != XCB_GRAB_STATUS_SUCCESS;
    xcb_ungrab_keyboard(x.get(), XCB_CURRENT_TIME);
    xcb_flush(x.get());
    return refused;
}

class InputLockX11Test : public ::testing::Test {
protected:
    InputLockX11Test() {
        manager.loadConfigs();
        field.resize(300, 40);
    }

    bool focusField() {
        return field.winId() && test::showActive(*field.windowHandle(), frontmost) &&
               waitUntil([&] { return field.hasFocus() || (field.setFocus(), false); });
    }
    static void type(const QString& text) { XvfbSession::run("xdotool", {"type", text}); }

    X11EventSource events;
    X11KeyNames keyNames{events};
    FakeGlobalHotkeys hotkeys;
    MemoryKeyValueStore defaults;
    HotkeyManager manager{hotkeys, keyNames, defaults};
    X11InputGrab grab{keyNames};
    X11FrontmostApplication frontmost;
    QStringList alerts;
    InputLockController controller{
        grab, manager, [this](const QString& message, const QString&) { alerts << message; }};
    QLineEdit field;
};

TEST_F(InputLockX11Test, LockedKeyboardTypesNothingUntilTheUnlockCombination) {
    ASSERT_TRUE(focusField());
    type("ab");
    ASSERT_TRUE(waitUntil([&] { return field.text() == "ab"; }));

    controller.toggleLock(InputLockTarget::keyboard);
    ASSERT_EQ(controller.activeLock(), InputLockTarget::keyboard);
    type("cd");
    XvfbSession::run("xdotool", {"key", "XF86AudioMute", "ctrl+alt+k"});
    settle();
    EXPECT_EQ(field.text(), "ab");
    EXPECT_TRUE(controller.activeLock());

    XvfbSession::run("xdotool", {"key", "ctrl+alt+super+k"});
    ASSERT_TRUE(waitUntil([&] { return !controller.activeLock(); }));
    type("e");
    EXPECT_TRUE(waitUntil([&] { return field.text() == "abe"; }));
}

TEST_F(InputLockX11Test, LockedPointerStaysWhereItIsAndTheKeyboardWorks) {
    ASSERT_TRUE(focusField());
    XvfbSession::run("xdotool", {"mousemove", "200", "200"});
    controller.toggleLock(InputLockTarget::trackpad);
    ASSERT_EQ(controller.activeLock(), InputLockTarget::trackpad);
    XvfbSession::run("xdotool", {"mousemove", "600", "500"});
    settle();
    const QString location = XvfbSession::run("xdotool", {"getmouselocation"});
    EXPECT_TRUE(location.startsWith("x:200 y:200")) << location.toStdString();
    type("z");
    EXPECT_TRUE(waitUntil([&] { return field.text() == "z"; }));
    controller.toggleLock(InputLockTarget::trackpad);
    EXPECT_FALSE(controller.activeLock());
}

TEST_F(InputLockX11Test, KeyboardHeldByAnotherClientIsRefusedWithTheAlert) {
    XcbConnection other;
    const XcbReply<xcb_grab_keyboard_reply_t> held(
        xcb_grab_keyboard_reply(other.get(),
                                xcb_grab_keyboard(other.get(), 0, other.root(), XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr));
    ASSERT_TRUE(held && held->status == XCB_GRAB_STATUS_SUCCESS);
    controller.toggleLock(InputLockTarget::keyboard);
    EXPECT_EQ(alerts, QStringList{"Could not lock input"});
    EXPECT_FALSE(controller.activeLock());
}

TEST_F(InputLockX11Test, KilledWhileLockedLeavesTheKeyboardWorking) {
    ASSERT_TRUE(focusField());
    QProcess preview;
    preview.start(QCoreApplication::applicationDirPath() +
                      QStringLiteral("/../src/runner/zorvik-menu-preview"),
                  {QStringLiteral("--lock"), QStringLiteral("keyboard")});
    ASSERT_TRUE(preview.waitForStarted());
    ASSERT_TRUE(waitUntil(keyboardHeldByAnother, 15000));
    ASSERT_TRUE(focusField());
    type("x");
    settle();
    EXPECT_EQ(field.text(), "");

    ::kill(pid_t(preview.processId()), SIGKILL);
    ASSERT_TRUE(preview.waitForFinished(5000));
    ASSERT_TRUE(focusField());
    type("y");
    EXPECT_TRUE(waitUntil([&] { return field.text() == "y"; }));
}

} // namespace
} // namespace zorvik
