/*
 * Tests the settings drawer inside the full main view: how it opens from Control+Comma or from the
 * menu bus, loads its sections, closes, and hands keys to a recording. DrawerRig builds on
 * SettingsScreenRig, so unscripted host calls wait in pending until a test answers them, and every
 * open or close is followed by animate so the slide finishes. agentsVisibilityGet is answered in
 * every test, while each test scripts or holds back hotkeysGet to control when the keyboard
 * section appears.
 */
#include "app/features/settings/presentation/AgentsVisibilityController.h"
#include "app/features/settings/presentation/SettingsController.h"
#include "app/features/telemetry/data/PrefsTelemetryStore.h"
#include "app/features/telemetry/data/SupabaseTelemetryApi.h"
#include "app/features/telemetry/domain/TelemetryService.h"
#include "app/features/telemetry/presentation/TelemetrySettingsController.h"

#include "app/settings/SettingsScreenRig.h"
#include "support/QStringPrinter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

using test::hotkeyPayload;
using test::waitUntil;

// Two rows with ids 1 and 3; the drawer names their items hotkeyRow1 and hotkeyRow3 after the id.
const QVariantList kHotkeys{hotkeyPayload(1, 49, 0x300, "⇧⌘Space", true),
                            hotkeyPayload(3, 17, 0x1900, "⌃⌥⌘T", true)};
const QVariantList kAgents{
    QVariantMap{{"id", "claude-code"}, {"name", "Claude Code"}, {"visible", true}}};

struct DrawerRig : test::SettingsScreenRig {
    DrawerRig() { answer("agentsVisibilityGet", kAgents); }
    void open() {
        // Control+Comma is the default in-app shortcut while no entry is stored.
        press(Qt::Key_Comma, Qt::ControlModifier);
        animate();
    }
    void openFromTheMenu() {
        // Opens through the bus directly, with no key press and so without the in-app shortcut.
        bus().openSettingsDrawer();
        animate();
    }
    bool drawerShown() const { return shown("settingsDrawer"); }
};

TEST(SettingsDrawerScreenTest, TheFirstOpeningWaitsForTheHotKeysAndShowsItsSections) {
    DrawerRig rig;
    // hotkeysGet is unscripted here, so the first opening shows the progress indicator and hides
    // the keyboard section until the test answers it.
    rig.open();
    ASSERT_TRUE(rig.drawerShown());
    EXPECT_TRUE(rig.shown("drawerProgress"));
    EXPECT_FALSE(rig.shown("keyboardSection"));

    ASSERT_TRUE(waitUntil([&] { return rig.hasPending("hotkeysGet"); }));
    rig.answerPending("hotkeysGet", kHotkeys);
    ASSERT_TRUE(waitUntil([&] { return rig.shown("keyboardSection"); }));
    EXPECT_FALSE(rig.shown("drawerProgress"));
    EXPECT_TRUE(rig.shown("hotkeyRow1"));
    EXPECT_TRUE(rig.shown("hotkeyRow3"));
    EXPECT_TRUE(rig.shown("localShortcutRow"));
    EXPECT_TRUE(waitUntil([&] { return rig.shown("agentRow_claude-code"); }));
    EXPECT_FALSE(rig.shown("privacySection")) << "no telemetry controller is registered";
    // The panel is 440 wide and flush with the window's right edge.
    QQuickItem* panel = rig.find("drawerPanel");
    EXPECT_EQ(panel->width(), 440);
    EXPECT_EQ(panel->x() + panel->width(), rig.window.width());

    // A later opening shows the last rows while it reloads.
    rig.press(Qt::Key_Escape);
    rig.animate();
    ASSERT_FALSE(rig.drawerShown());
    // The reopened drawer shows the rows from the previous load at once, yet still sends a new
    // hotkeysGet.
    rig.open();
    EXPECT_TRUE(rig.shown("hotkeyRow3"));
    EXPECT_TRUE(waitUntil([&] { return rig.hasPending("hotkeysGet"); }));
}

// A build without a backend address records nothing, and its switch says so.
TEST(SettingsDrawerScreenTest, PrivacyIsShownWhenTelemetryIsSetUpAndSaysWhyItIsOff) {
    DrawerRig rig;
    QTemporaryDir config;
    // The version and system sources return fixed values, and QUrl() gives the API no address.
    TelemetryService::Sources sources{[] { return QtFuture::makeReadyFuture(QString("1.0")); },
                                      [] { return QString("Debian"); }};
    auto telemetry = std::make_shared<TelemetryService>(
        std::make_shared<PrefsTelemetryStore>(rig.preferences, config.filePath("queue.json")),
        std::make_shared<SupabaseTelemetryApi>(QUrl()), sources);
    auto privacy = std::make_shared<TelemetrySettingsController>(telemetry);
    // Registered both under its own type and as PrivacySetting; without a registered telemetry
    // controller the privacy section stays hidden, as the first test checks.
    rig.engine.services().putPermanent(privacy);
    rig.engine.services().putPermanent<PrivacySetting>(privacy);
    rig.answer("hotkeysGet", kHotkeys);
    rig.open();
    ASSERT_TRUE(waitUntil([&] { return rig.shown("privacySection"); }));
    QQuickItem* toggle = rig.find("telemetrySwitch");
    ASSERT_TRUE(toggle);
    // With no address the switch is off and disabled, and the note gives the reason.
    EXPECT_FALSE(toggle->property("checked").toBool());
    EXPECT_FALSE(toggle->isEnabled());
    ASSERT_TRUE(rig.shown("telemetryNote"));
    EXPECT_EQ(rig.find("telemetryNote")->property("text").toString(),
              "Off in this build: it has no address to send usage stats to.");
}

TEST(SettingsDrawerScreenTest, ClosingTwiceCallsOnCloseOnceAfterTheAnimation) {
    DrawerRig rig;
    rig.answer("hotkeysGet", kHotkeys);
    rig.answer("hotkeyCancelRecording", QVariant());
    rig.open();
    ASSERT_TRUE(waitUntil([&] { return rig.shown("drawerCloseButton"); }));
    rig.click("drawerCloseButton");
    // The second click lands during the closing animation; drawerCloses stays at 0 until animate
    // runs and then counts one close.
    rig.click("drawerCloseButton");
    EXPECT_EQ(rig.drawerCloses, 0) << "the closing animation runs first";
    rig.animate();
    EXPECT_EQ(rig.drawerCloses, 1);
    EXPECT_FALSE(rig.drawerShown());
}

TEST(SettingsDrawerScreenTest, EscapeWaitsForAGlobalRecordingAndTheInAppShortcutCloses) {
    DrawerRig rig;
    rig.answer("hotkeysGet", kHotkeys);
    rig.open();
    ASSERT_TRUE(waitUntil([&] { return rig.shown("hotkeyRow3"); }));
    auto& settings = rig.engine.services().find<SettingsController>();
    // The start call is left pending, so row 3 stays recording.
    settings.record(3);
    ASSERT_TRUE(waitUntil([&] { return rig.hasPending("hotkeyStartRecording"); }));
    // Escape during a global recording leaves the drawer open.
    rig.press(Qt::Key_Escape);
    rig.animate();
    EXPECT_TRUE(rig.drawerShown()) << "the host's recording has the key";

    rig.answerPending("hotkeyStartRecording", QVariantMap{{"cancelled", true}});
    ASSERT_TRUE(waitUntil([&] { return !settings.anyRowRecording(); }));
    // Once no row records, the in-app shortcut closes the drawer, counted as a single close.
    rig.press(Qt::Key_Comma, Qt::ControlModifier);
    rig.animate();
    EXPECT_FALSE(rig.drawerShown());
    EXPECT_EQ(rig.drawerCloses, 1);
}

TEST(SettingsDrawerScreenTest, RecordingTheInAppShortcutTakesKeysUntilACombination) {
    DrawerRig rig;
    rig.answer("hotkeysGet", kHotkeys);
    rig.open();
    auto& local = rig.engine.services().find<LocalShortcutsController>();
    // Clicking localRecordButton starts a local recording, during which key presses go to the
    // capture.
    rig.click("localRecordButton");
    ASSERT_TRUE(local.recording());

    // Control pressed alone is only a modifier, so recording goes on.
    rig.press(Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(local.recording()) << "a modifier alone";
    // Control+K is refused with the editor-shortcut text and the drawer stays open.
    rig.press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(local.errorText(), "Already used by an editor shortcut");
    EXPECT_EQ(rig.bus().settingsDrawerVisible(), true) << "⌘K went to the recording";

    // A second click restarts recording; Control+Period is then accepted, stored and shown as ⌘.
    rig.click("localRecordButton");
    rig.press(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_FALSE(local.recording());
    EXPECT_EQ(local.display(), "⌘.");
    EXPECT_TRUE(rig.preferences.contains("localShortcut.openSettings.v1"));

    // The new shortcut closes the drawer; the old one no longer does.
    rig.press(Qt::Key_Comma, Qt::ControlModifier);
    rig.animate();
    EXPECT_TRUE(rig.drawerShown());
    rig.press(Qt::Key_Period, Qt::ControlModifier);
    rig.animate();
    EXPECT_FALSE(rig.drawerShown());

    // The main window opens it with the new one too.
    rig.press(Qt::Key_Comma, Qt::ControlModifier);
    // Control+Comma no longer opens it from the main window.
    EXPECT_FALSE(rig.bus().settingsDrawerVisible());
    rig.press(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_TRUE(rig.bus().settingsDrawerVisible());
}

TEST(SettingsDrawerScreenTest, AFailedLoadIsShownInTheDrawer) {
    DrawerRig rig;
    // Answers hotkeysGet with an error at once on every call.
    rig.scripts.insert("hotkeysGet", [](const MethodCall&, const MethodChannel::Reply& r) {
        r(MethodResult::error("invalid", "sin atajos"));
    });
    rig.open();
    ASSERT_TRUE(waitUntil([&] { return rig.shown("drawerError"); }));
    EXPECT_TRUE(rig.find("drawerError")->property("text").toString().contains("sin atajos"));
    // The keyboard section still shows alongside the error.
    EXPECT_TRUE(rig.shown("keyboardSection"));
}

TEST(SettingsDrawerScreenTest, RestoreAllResetsEveryHotKeyAndTheInAppShortcut) {
    DrawerRig rig;
    rig.answer("hotkeysGet", kHotkeys);
    rig.answer("hotkeysResetAll", kHotkeys);
    // Seeds a stored non-default entry and reloads the controller so the drawer starts with it.
    rig.preferences.values.insert(
        "localShortcut.openSettings.v1",
        R"({"keyId":46,"meta":true,"shift":false,"alt":false,"control":false})");
    rig.engine.services().find<LocalShortcutsController>().load();
    rig.openFromTheMenu();
    ASSERT_TRUE(waitUntil([&] { return rig.shown("sectionAction"); }));
    // sectionAction restores everything: it calls hotkeysResetAll and also removes the in-app
    // shortcut's entry.
    rig.click("sectionAction");
    ASSERT_TRUE(waitUntil([&] { return rig.hostCalls.contains("hotkeysResetAll"); }));
    EXPECT_FALSE(rig.preferences.contains("localShortcut.openSettings.v1"));
    EXPECT_TRUE(rig.engine.services().find<LocalShortcutsController>().isDefault());
}

} // namespace
} // namespace zorvik
