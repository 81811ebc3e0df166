#include "app/features/shortcuts_overlay/presentation/ShortcutsContent.h"
#include "app/features/shortcuts_overlay/presentation/ShortcutsOverlayState.h"

#include "app/settings/SettingsScreenRig.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

using test::hotkeyPayload;
using test::waitUntil;

struct OverlayRig : test::SettingsScreenRig {
    void open() {
        press(Qt::Key_Slash, Qt::ControlModifier);
        animate();
    }
    ShortcutsOverlayState* state() const {
        QQuickItem* overlay = find("shortcutsOverlay");
        return overlay ? overlay->findChild<ShortcutsOverlayState*>() : nullptr;
    }
    int tab() const { return state()->selectedTab(); }
    // The keys the overlay shows for the first row of a section of the selected tab.
    QStringList firstKeys(int section) const {
        return state()
            ->sections()
            .at(section)
            .toMap()
            .value("items")
            .toList()
            .at(0)
            .toMap()
            .value("keys")
            .toStringList();
    }
    QStringList footerKeys(int row) const {
        return state()->footer().at(row).toMap().value("keys").toStringList();
    }
};

TEST(ShortcutsOverlayScreenTest, RowsShowTheUsersOwnCombinations) {
    OverlayRig rig;
    rig.open();
    ASSERT_TRUE(rig.state());
    EXPECT_EQ(rig.footerKeys(1), QStringList({"⌘", ","}));
    ASSERT_TRUE(waitUntil([&] { return rig.hasPending("hotkeysGet"); }));
    rig.answerPending("hotkeysGet", QVariantList{hotkeyPayload(2, 9, 0x300, "⇧⌘V", true),
                                                 hotkeyPayload(3, 16, 0x1900, "⌃⌥⌘Y", false)});
    rig.press(Qt::Key_3);
    EXPECT_EQ(rig.firstKeys(0), QStringList({"⌃", "⌥", "⌘", "Y"}));
    // No payload for id 1: its default keys stay.
    EXPECT_EQ(rig.footerKeys(2), QStringList({"⇧", "⌘", "Space"}));

    ASSERT_TRUE(test::waitFor(rig.engine.services().find<LocalShortcutsController>().capture(
        '.', true, false, true, false)));
    EXPECT_EQ(rig.footerKeys(1), QStringList({"⌥", "⌘", "."}));
}

TEST(ShortcutsOverlayScreenTest, TabsSwitchWithWrappingKeysAndDigits) {
    OverlayRig rig;
    rig.open();
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int tab;
    };
    const Step steps[] = {
        {Qt::Key_Tab, {}, 1},   {Qt::Key_Tab, {}, 2},
        {Qt::Key_Tab, {}, 0},   {Qt::Key_Backtab, Qt::ShiftModifier, 2},
        {Qt::Key_Right, {}, 0}, {Qt::Key_Left, {}, 2},
        {Qt::Key_1, {}, 0},     {Qt::Key_2, {}, 1},
        {Qt::Key_3, {}, 2},
    };
    for (const Step& step : steps) {
        rig.press(step.key, step.modifiers);
        EXPECT_EQ(rig.tab(), step.tab) << "key " << step.key;
    }
}

TEST(ShortcutsOverlayScreenTest, TheSameDigitKeepsTheScrollPosition) {
    OverlayRig rig;
    rig.window.resize(1000, 420);
    rig.open();
    rig.press(Qt::Key_2);
    QQuickItem* content = rig.find("overlayContent");
    ASSERT_TRUE(content);
    const auto contentY = [content] { return content->property("contentY").toReal(); };
    rig.press(Qt::Key_Down);
    rig.animate(200);
    const qreal scrolled = contentY();
    EXPECT_GT(scrolled, 0);
    rig.press(Qt::Key_2);
    EXPECT_EQ(contentY(), scrolled);
    rig.press(Qt::Key_1);
    EXPECT_EQ(contentY(), 0) << "a new tab starts at its top";
}

TEST(ShortcutsOverlayScreenTest, EscapeClosesAndGivesTheFocusBack) {
    OverlayRig rig;
    QQuickItem* before = rig.window.activeFocusItem();
    ASSERT_TRUE(before);
    rig.open();
    ASSERT_TRUE(waitUntil([&] { return rig.window.activeFocusItem() != before; }));
    rig.press(Qt::Key_Escape);
    EXPECT_EQ(rig.overlayCloses, 1);
    EXPECT_FALSE(rig.shown("shortcutsOverlay"));
    EXPECT_TRUE(waitUntil([&] { return rig.window.activeFocusItem() == before; }));
}

TEST(ShortcutsOverlayScreenTest, AnAnswerAfterTheOverlayClosedIsDropped) {
    OverlayRig rig;
    rig.open();
    ASSERT_TRUE(waitUntil([&] { return rig.hasPending("hotkeysGet"); }));
    rig.press(Qt::Key_Escape);
    ASSERT_FALSE(rig.state());
    rig.answerPending("hotkeysGet", QVariantList{hotkeyPayload(3, 16, 0x1900, "⌃⌥⌘Y", false)});
    test::runQueuedEvents();

    // A new overlay shows the defaults until its own answer comes.
    rig.open();
    rig.press(Qt::Key_3);
    EXPECT_EQ(rig.firstKeys(0), QStringList({"⌃", "⌥", "⌘", "T"}));
}

TEST(ShortcutsOverlayScreenTest, CustomizeOpensTheSettingsDrawer) {
    OverlayRig rig;
    rig.open();
    rig.click("customizeShortcuts");
    EXPECT_FALSE(rig.bus().shortcutsOverlayVisible());
    EXPECT_TRUE(rig.bus().settingsDrawerVisible());
}

} // namespace
} // namespace zorvik
