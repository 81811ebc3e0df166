#include "runner/launch/LaunchSequence.h"

#include "support/HotkeyRig.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace zorvik;

namespace {

class LaunchSequenceTest : public ::testing::Test {
protected:
    LaunchSequenceTest() {
        // The user moved the clipboard key: only loaded combos register it there.
        rig.userDefaults.setValue(HotkeyManager::kDefaultsKey,
                                  QStringLiteral(R"({"2":{"keyCode":6,"modifiers":768}})"));
    }

    LaunchSequence::Steps steps() {
        LaunchSequence::Steps s;
        s.createStatusItem = [this] { note("status item"); };
        s.installHotkeyHandler = [this] { note("hot-key handler"); };
        s.initializeClipboardPanel = [this] {
            note("clipboard panel");
            return clipboardStarts;
        };
        s.initializeTranslatePanel = [this] {
            note("translate panel");
            return true;
        };
        s.showMainWindow = [this] { note("main window"); };
        return s;
    }

    // Each step with what the hot keys looked like when it ran.
    void note(const QString& step) {
        order << step + (rig.hotkeys.registered.isEmpty() ? "" : " (registered)");
        if (step == "status item")
            configsAtStatusItem = rig.manager.configs().size();
    }

    test::HotkeyRig rig;
    QStringList order;
    qsizetype configsAtStatusItem = -1;
    bool clipboardStarts = true;
};

} // namespace

TEST_F(LaunchSequenceTest, CombosLoadFirstAndTheWindowShowsAfterBothPanels) {
    ASSERT_TRUE(LaunchSequence::run(rig.manager, steps()));
    EXPECT_EQ(order, (QStringList{"status item", "hot-key handler", "clipboard panel (registered)",
                                  "translate panel (registered)", "main window (registered)"}));
    EXPECT_EQ(configsAtStatusItem, 9) << "the menu's key equivalents read the loaded combos";
    EXPECT_EQ(rig.hotkeys.registered.value(2), (FakeGlobalHotkeys::Combo{6, 0x300}))
        << "registered with the stored combination, not the default";
    EXPECT_EQ(rig.hotkeys.registered.size(), 9);
}

TEST_F(LaunchSequenceTest, APanelThatCannotStartStopsTheLaunchBeforeTheWindow) {
    clipboardStarts = false;
    EXPECT_FALSE(LaunchSequence::run(rig.manager, steps()));
    EXPECT_EQ(order.last(), "clipboard panel (registered)");
}
