#include "app/features/shortcuts_overlay/presentation/ShortcutsOverlayState.h"

#include "app/settings/SettingsScreenRig.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace zorvik {

void PrintTo(const ShortcutRowsModel::Row& row, std::ostream* out) {
    *out << "{" << row.sectionTitle.toStdString() << (row.opensSection ? " (opens)" : "") << ": "
         << row.keys.join(' ').toStdString() << " | " << row.label.toStdString()
         << (row.isSyntax ? " (syntax)" : "") << "}";
}

namespace {

using test::hotkeyPayload;
using test::waitUntil;
using Row = ShortcutRowsModel::Row;

// A row as the view reads it, through the model's roles.
Row rowAt(const ShortcutRowsModel& model, int index) {
    const QModelIndex at = model.index(index);
    using Role = ShortcutRowsModel::Role;
    return {at.data(Role::SectionTitleRole).toString(), at.data(Role::OpensSectionRole).toBool(),
            at.data(Role::KeysRole).toStringList(), at.data(Role::LabelRole).toString(),
            at.data(Role::IsSyntaxRole).toBool()};
}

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
    QStringList keysAt(int row) const { return rowAt(*state()->rows(), row).keys; }
    QStringList footerKeys(int row) const { return rowAt(*state()->footer(), row).keys; }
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
    EXPECT_EQ(rig.keysAt(0), QStringList({"⌃", "⌥", "⌘", "Y"}));
    // No payload for id 1: its default keys stay.
    EXPECT_EQ(rig.footerKeys(2), QStringList({"⇧", "⌘", "Space"}));

    ASSERT_TRUE(test::waitFor(rig.engine.services().find<LocalShortcutsController>().capture(
        '.', true, false, true, false)));
    EXPECT_EQ(rig.footerKeys(1), QStringList({"⌥", "⌘", "."}));
}

// Each tab's rows in order, section by section, with the user's own translate keys.
TEST(ShortcutsOverlayScreenTest, EachTabListsItsRowsUnderTheirSections) {
    OverlayRig rig;
    rig.open();
    ASSERT_TRUE(waitUntil([&] { return rig.hasPending("hotkeysGet"); }));
    rig.answerPending("hotkeysGet", QVariantList{hotkeyPayload(3, 16, 0x1900, "⌃⌥⌘Y", false)});
    struct Case {
        int tab;
        int rowCount;
        int row;
        Row shown;
    };
    const Case cases[] = {
        {0, 3, 0, {"", true, {"⌘", "K"}, "Focus the new note field", false}},
        {0, 3, 2, {"", false, {"⌘", "Esc"}, "Cancel editing", false}},
        {1, 16, 0, {"NAVIGATE", true, {"⌘", "F"}, "Focus the search field", false}},
        {1, 16, 1, {"NAVIGATE", false, {"⌘", "1 – 0"}, "Focus note by index (1–10)", false}},
        {1, 16, 6, {"NOTE ACTIONS", true, {"⌘", "E"}, "Export the focused note as .md", false}},
        {1, 16, 10, {"NOTE ACTIONS", false, {"⇧", "⌘", "⌫"}, "Delete ALL notes", false}},
        {1, 16, 11, {"ADVANCED SEARCH", true, {"⌘", "T"}, "Toggle Normal / Advanced mode", false}},
        {1, 16, 15, {"ADVANCED SEARCH", false, {"[tag1, tag2]"}, "Search by tags", true}},
        {2,
         9,
         0,
         {"TRIGGER — WORKS IN ANY APP",
          true,
          {"⌃", "⌥", "⌘", "Y"},
          "Translate (auto-detects EN ↔ ES)",
          false}},
        {2,
         9,
         1,
         {"TRIGGER — WORKS IN ANY APP",
          false,
          {"⌃", "⌥", "⌘", "O"},
          "Correct spelling & grammar",
          false}},
        {2, 9, 4, {"IN THE AI PANEL", true, {"Esc"}, "Close (cancels if generating)", false}},
        {2,
         9,
         7,
         {"IMPROVE TONES (⌃⌥⌘E)",
          true,
          {"More professional", "More friendly", "…"},
          "Click a tone chip to re-write with that tone",
          true}},
    };
    for (const Case& c : cases) {
        rig.press(Qt::Key_1 + c.tab);
        const ShortcutRowsModel& rows = *rig.state()->rows();
        ASSERT_EQ(rows.rowCount(), c.rowCount) << "tab " << c.tab;
        EXPECT_EQ(rowAt(rows, c.row), c.shown) << "tab " << c.tab << " row " << c.row;
    }
    EXPECT_EQ(rowAt(*rig.state()->footer(), 4),
              (Row{"", false, {"⌘", "Q"}, "Press twice to quit", false}));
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
    EXPECT_EQ(rig.keysAt(0), QStringList({"⌃", "⌥", "⌘", "T"}));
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
