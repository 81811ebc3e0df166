/*
 * Tests the status menu model, which builds one entry per StatusCommand from a hotkey manager, a
 * preferences store and two callbacks that report the trackpad lock and the microphone mute. The
 * fixture gives the model its rig's manager, its store, and lambdas that read its own flags. A
 * test flips a flag or a stored value, then calls refreshInputLockItems, refreshMicMuteItem or
 * menuNeedsUpdate so the model reads them again. Titles, checked state and key text are compared
 * after each refresh.
 */
#include "runner/status/StatusMenuModel.h"

#include "ground/keys/ModifierBits.h"
#include "platform/fake/MemoryKeyValueStore.h"
#include "support/HotkeyRig.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace zorvik;

namespace {

class StatusMenuModelTest : public ::testing::Test {
protected:
    // The lambdas capture this, so the model reads the fixture's flags at each refresh rather than
    // their values at construction. The fixture must outlive any model built from these sources.
    StatusMenuModel::Sources sources() {
        return {&rig.manager, &preferences, [this] { return trackpadLocked; },
                [this] { return muted; }};
    }
    // Text is rendered from the entry's KeyEquivalent; for example {"t", Option|Command} renders
    // as "⌥⌘T" in the test below.
    QString keyText(const StatusMenuModel& model, StatusCommand command) {
        return model.entry(command).key.text();
    }

    test::HotkeyRig rig;
    MemoryKeyValueStore preferences;
    bool trackpadLocked = false;
    bool muted = false;
};

} // namespace

// Configs are loaded before the model is built, so each key line shows the loaded combination. The
// table order is also the menu order. An empty key means the line shows no shortcut.
TEST_F(StatusMenuModelTest, LinesStartWithTheirTitlesAndKeys) {
    rig.manager.loadConfigs();
    StatusMenuModel model(sources());
    struct Line {
        StatusCommand command;
        const char* title;
        const char* key;
    };
    const Line lines[] = {
        {StatusCommand::trackpadLock, "Lock Trackpad for Cleaning", "⌃⌥⌘P"},
        {StatusCommand::muteMicrophone, "Mute Microphone", "⌃⌥⌘M"},
        {StatusCommand::toggleMainWindow, "Open", "⇧⌘Space"},
        {StatusCommand::exportAllNotes, "Export All Notes", "⇧⌘E"},
        {StatusCommand::importNotes, "Import Notes", "⇧⌘I"},
        {StatusCommand::openSettings, "Settings…", "⌘,"},
        {StatusCommand::checkForUpdates, "Check for Updates…", ""},
        {StatusCommand::quit, "Quit", ""},
    };
    // Checking the size first keeps the indexing of entries() by i below within range.
    ASSERT_EQ(model.entries().size(), std::size(lines));
    for (size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(lines[i].title);
        EXPECT_EQ(model.entries()[qsizetype(i)].command, lines[i].command) << "menu order";
        EXPECT_EQ(model.entry(lines[i].command).title, QString::fromUtf8(lines[i].title));
        EXPECT_EQ(keyText(model, lines[i].command), QString::fromUtf8(lines[i].key));
    }
}

TEST_F(StatusMenuModelTest, MainWindowLineSaysShowOrHideAndMirrorsHotKeyOne) {
    StatusMenuModel model(sources());
    // The model is built before loadConfigs here, yet the line already shows the default of hot
    // key 1.
    EXPECT_EQ(keyText(model, StatusCommand::toggleMainWindow), "⇧⌘Space")
        << "before the combos are loaded: the default of hot key 1";
    // The argument is the main window's visibility: false gives the title "Show" and true gives
    // "Hide".
    model.menuNeedsUpdate(false);
    EXPECT_EQ(model.entry(StatusCommand::toggleMainWindow).title, "Show");
    model.menuNeedsUpdate(true);
    EXPECT_EQ(model.entry(StatusCommand::toggleMainWindow).title, "Hide");

    rig.manager.loadConfigs();
    // The test expects set to return false for this combination. The model only shows the new key
    // after the next menuNeedsUpdate, and key code 17 appears as "t".
    ASSERT_FALSE(
        rig.manager.set(HotkeyId::toggleApp, {17, ModifierBits::kOption | ModifierBits::kCommand}));
    model.menuNeedsUpdate(true);
    EXPECT_EQ(model.entry(StatusCommand::toggleMainWindow).key,
              (KeyEquivalent{"t", ModifierBits::kOption | ModifierBits::kCommand}));
    EXPECT_EQ(keyText(model, StatusCommand::toggleMainWindow), "⌥⌘T");

    // A stored combination whose key the layout cannot name: the line shows no key.
    rig.userDefaults.setValue(HotkeyManager::kDefaultsKey,
                              QStringLiteral(R"({"1":{"keyCode":99,"modifiers":768}})"));
    // The raw defaults are reloaded so the manager picks up key code 99. The model still needs
    // menuNeedsUpdate to read the result.
    rig.manager.loadConfigs();
    model.menuNeedsUpdate(false);
    EXPECT_EQ(keyText(model, StatusCommand::toggleMainWindow), "");
}

// The shortcut is read from "localShortcut.openSettings.v1" as a JSON string. A missing value,
// text that is not JSON, a non-object or a non-string all fall back to ⌘,. An object without
// keyChar keeps its modifiers but names no key, so the text is empty. Only a literal true counts
// as a modifier, so "meta":"true" and "control":1 are ignored and only alt gives ⌥.
TEST_F(StatusMenuModelTest, SettingsLineShowsTheAppsStoredShortcut) {
    struct Case {
        const char* name;
        QVariant stored; // invalid: nothing stored
        KeyEquivalent key;
        const char* text;
    };
    const quint32 cmd = ModifierBits::kCommand;
    const Case cases[] = {
        {"nothing stored", {}, {",", cmd}, "⌘,"},
        {"the App's default",
         R"({"keyId":44,"meta":true,"shift":false,"alt":false,"control":false,"keyChar":","})",
         {",", cmd},
         "⌘,"},
        {"k with meta and shift",
         R"({"keyChar":"k","meta":true,"shift":true})",
         {"k", cmd | ModifierBits::kShift},
         "⇧⌘K"},
        {"not JSON", "⌘k please", {",", cmd}, "⌘,"},
        {"JSON but no object", "[\"k\"]", {",", cmd}, "⌘,"},
        {"not a string", QVariantMap{{"keyChar", "k"}}, {",", cmd}, "⌘,"},
        {"no keyChar", R"({"meta":true})", {"", cmd}, ""},
        {"only true booleans count",
         R"({"keyChar":"j","meta":"true","alt":true,"control":1,"shift":false})",
         {"j", ModifierBits::kOption},
         "⌥J"},
        {"control", R"({"keyChar":"9","control":true})", {"9", ModifierBits::kControl}, "⌃9"},
    };
    StatusMenuModel model(sources());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites or removes the stored value, so no earlier case leaks into the next
        // one through the shared model.
        if (c.stored.isValid())
            preferences.setValue("localShortcut.openSettings.v1", c.stored);
        else
            preferences.remove("localShortcut.openSettings.v1");
        model.menuNeedsUpdate(false);
        EXPECT_EQ(model.entry(StatusCommand::openSettings).key, c.key);
        EXPECT_EQ(keyText(model, StatusCommand::openSettings), QString::fromUtf8(c.text));
    }
}

// The cases share one model and rig and run in order. Configs are loaded in the third case and
// stay loaded for the fourth, which is why the unlocked line still carries ⌃⌥⌘P.
TEST_F(StatusMenuModelTest, TrackpadLineTellsHowToUnlockWhileLocked) {
    StatusMenuModel model(sources());
    struct Case {
        bool loaded;
        bool locked;
        const char* title;
        const char* key;
    };
    // Without the current combos the line keeps the key it had (none yet).
    const Case cases[] = {
        {false, false, "Lock Trackpad for Cleaning", ""},
        {false, true, "Trackpad locked", ""},
        {true, true, "Trackpad locked — press ⌃⌥⌘P to unlock", "⌃⌥⌘P"},
        {true, false, "Lock Trackpad for Cleaning", "⌃⌥⌘P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loaded " << c.loaded << ", locked " << c.locked);
        if (c.loaded)
            rig.manager.loadConfigs();
        trackpadLocked = c.locked;
        model.refreshInputLockItems();
        EXPECT_EQ(model.entry(StatusCommand::trackpadLock).title, QString::fromUtf8(c.title));
        EXPECT_EQ(keyText(model, StatusCommand::trackpadLock), QString::fromUtf8(c.key));
    }
    // After rebinding lockTrackpad to key code 6 with Control|Shift, menuNeedsUpdate also rebuilds
    // the locked title, which now names ⌃⇧Z.
    ASSERT_FALSE(rig.manager.set(HotkeyId::lockTrackpad,
                                 {6, ModifierBits::kControl | ModifierBits::kShift}));
    trackpadLocked = true;
    model.menuNeedsUpdate(false);
    EXPECT_EQ(model.entry(StatusCommand::trackpadLock).title,
              "Trackpad locked — press ⌃⇧Z to unlock");
}

TEST_F(StatusMenuModelTest, MicrophoneLineIsCheckedWhileMuted) {
    rig.manager.loadConfigs();
    StatusMenuModel model(sources());
    EXPECT_FALSE(model.entry(StatusCommand::muteMicrophone).checked);
    muted = true;
    // The checked state follows muted only after this refresh, and muting leaves the title
    // unchanged.
    model.refreshMicMuteItem();
    EXPECT_TRUE(model.entry(StatusCommand::muteMicrophone).checked);
    EXPECT_EQ(model.entry(StatusCommand::muteMicrophone).title, "Mute Microphone");
}
