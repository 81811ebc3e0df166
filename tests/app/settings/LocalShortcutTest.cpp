/*
 * Tests LocalShortcut's display text, its JSON form and which combinations validate, plus
 * LogicalKey's mapping between key ids, Qt keys and labels. The JSON is compared byte for byte, so
 * field order and number format are part of the stored form.
 */
#include "app/features/settings/domain/LocalShortcut.h"
#include "app/features/settings/domain/LogicalKey.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

// Command alone is held; the four flags follow the JSON order meta, shift, alt, control.
LocalShortcut meta(qint64 keyId) {
    return {keyId, true, false, false, false};
}

TEST(LocalShortcutTest, DisplayAndStoredFormByteForByte) {
    struct Case {
        LocalShortcut shortcut;
        const char* display;
        const char* json;
    };
    // Modifiers show in the order ⌃⌥⇧⌘. A letter shows in upper case but keeps its lower-case id
    // and keyChar. Keys with no printed character store an empty keyChar, and an id with no known
    // label, such as 0x4E00, shows "?".
    const Case cases[] = {
        {LocalShortcut::openSettingsDefault(), "⌘,",
         R"({"keyId":44,"meta":true,"shift":false,"alt":false,"control":false,"keyChar":","})"},
        {meta('a'), "⌘A",
         R"({"keyId":97,"meta":true,"shift":false,"alt":false,"control":false,"keyChar":"a"})"},
        {{LogicalKey::kComma, true, true, true, true},
         "⌃⌥⇧⌘,",
         R"({"keyId":44,"meta":true,"shift":true,"alt":true,"control":true,"keyChar":","})"},
        {meta(LogicalKey::kSpace), "⌘Space",
         R"({"keyId":32,"meta":true,"shift":false,"alt":false,"control":false,"keyChar":" "})"},
        {meta(LogicalKey::kEnter), "⌘↵",
         R"({"keyId":4294967309,"meta":true,"shift":false,"alt":false,"control":false,"keyChar":""})"},
        {meta(0x100000801), "⌘F1",
         R"({"keyId":4294969345,"meta":true,"shift":false,"alt":false,"control":false,"keyChar":""})"},
        {meta(0x4E00), "⌘?",
         R"({"keyId":19968,"meta":true,"shift":false,"alt":false,"control":false,"keyChar":""})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(c.shortcut.display(), QString::fromUtf8(c.display));
        EXPECT_EQ(c.shortcut.toJson(), QByteArray(c.json));
    }
    // Only the default open-settings shortcut, ⌘, with id 44, counts as default.
    EXPECT_TRUE(LocalShortcut::openSettingsDefault().isDefault());
    EXPECT_FALSE(meta('a').isDefault());
}

TEST(LocalShortcutTest, TheMainWindowsOwnShortcutsAreDuplicatesAndCommandIsRequired) {
    using K = LogicalKey;
    // Twenty-three command-only shortcuts and three that add shift, all of which the main window
    // uses already.
    const LocalShortcut reserved[] = {meta('q'),
                                      meta('/'),
                                      meta('k'),
                                      meta('f'),
                                      meta('t'),
                                      meta('s'),
                                      meta('e'),
                                      meta('o'),
                                      meta('c'),
                                      meta(K::kEscape),
                                      meta(K::kBackspace),
                                      meta(K::kArrowUp),
                                      meta(K::kArrowDown),
                                      meta('1'),
                                      meta('2'),
                                      meta('3'),
                                      meta('4'),
                                      meta('5'),
                                      meta('6'),
                                      meta('7'),
                                      meta('8'),
                                      meta('9'),
                                      meta('0'),
                                      {'e', true, true, false, false},
                                      {'i', true, true, false, false},
                                      {K::kBackspace, true, true, false, false}};
    // Both counts pin the list at 26, so a shortcut added to reservedDisplays() must be added here
    // as well.
    ASSERT_EQ(std::size(reserved), 26u);
    ASSERT_EQ(LocalShortcut::reservedDisplays().size(), 26);
    for (const LocalShortcut& shortcut : reserved) {
        SCOPED_TRACE(shortcut.display().toStdString());
        EXPECT_EQ(shortcut.validate(), HotkeySetErrorCode::duplicate);
    }
    // Adding alt to the reserved ⌘Q makes the combination free.
    EXPECT_EQ((LocalShortcut{'q', true, false, true, false}).validate(), std::nullopt) << "⌥⌘Q";
    // Without command the shortcut is invalid whatever else is held: ⌥, here, and ⌃Q below.
    EXPECT_EQ((LocalShortcut{',', false, false, true, false}).validate(),
              HotkeySetErrorCode::invalid);
    EXPECT_EQ((LocalShortcut{'q', false, false, false, true}).validate(),
              HotkeySetErrorCode::invalid)
        << "⌃Q";
    EXPECT_EQ(meta('.').validate(), std::nullopt);
}

TEST(LocalShortcutTest, KeyIdsAndQtKeysMapBothWays) {
    struct Case {
        qint64 keyId;
        int qtKey;
        const char* label;
    };
    // Letters map to lower-case ids 97 to 122 while their labels show upper case; the special keys
    // use the high ids listed.
    const Case cases[] = {
        {44, Qt::Key_Comma, ","},
        {32, Qt::Key_Space, " "},
        {47, Qt::Key_Slash, "/"},
        {48, Qt::Key_0, "0"},
        {57, Qt::Key_9, "9"},
        {97, Qt::Key_A, "A"},
        {122, Qt::Key_Z, "Z"},
        {0x100000008, Qt::Key_Backspace, "Backspace"},
        {0x10000000D, Qt::Key_Return, "Enter"},
        {0x10000001B, Qt::Key_Escape, "Escape"},
        {0x100000301, Qt::Key_Down, "Arrow Down"},
        {0x100000302, Qt::Key_Left, "Arrow Left"},
        {0x100000303, Qt::Key_Right, "Arrow Right"},
        {0x100000304, Qt::Key_Up, "Arrow Up"},
        {0x10000080C, Qt::Key_F12, "F12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(LogicalKey::fromQtKey(c.qtKey), c.keyId);
        EXPECT_EQ(LogicalKey::toQtKey(c.keyId), c.qtKey);
        EXPECT_EQ(LogicalKey::label(c.keyId), QString::fromLatin1(c.label));
    }
    // The keypad's Enter also maps to kEnter, but kEnter maps back to Key_Return, so this mapping
    // goes one way only.
    EXPECT_EQ(LogicalKey::fromQtKey(Qt::Key_Enter), LogicalKey::kEnter) << "the keypad's Enter";
    // A lone modifier key has no id.
    EXPECT_EQ(LogicalKey::fromQtKey(Qt::Key_Control), std::nullopt);
    EXPECT_EQ(LogicalKey::toQtKey('A'), std::nullopt) << "ids of letters are lower case";
    // An id that matches no known key has no label.
    EXPECT_EQ(LogicalKey::label(0x100000999), std::nullopt);
}

} // namespace
} // namespace zorvik
