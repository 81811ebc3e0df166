/*
 * Tests the in-app open-settings shortcut: LocalShortcutsController reads and writes one JSON
 * entry under kKey through LocalShortcutsRepositoryImpl on an in-memory store, and the tests check
 * what it shows, stores and matches. Each test builds a fresh controller over fresh preferences,
 * so no state carries from one case to the next. Capturing returns a QFuture that must finish
 * before the store or the controller's state is read. startRecording is called before capture
 * wherever the recording flag or the error is under test.
 */
#include "app/features/settings/presentation/LocalShortcutsController.h"
#include "app/common/keyboard/KeyPress.h"
#include "app/features/settings/data/LocalShortcutsRepositoryImpl.h"
#include "app/features/settings/domain/LogicalKey.h"
#include "ground/async/FailedFuture.h"
#include "platform/PrefixedKeyValueStore.h"
#include "platform/fake/FakeKeyNames.h"
#include "platform/fake/MemoryKeyValueStore.h"

#include "support/FutureWait.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

// The tests seed and read the store under this exact name, so it must match the key the repository
// writes.
const QString kKey = "localShortcut.openSettings.v1";

// Members are built in declaration order, so the store exists before the controller is made over
// it and outlives it on destruction.
struct ShortcutRig {
    MemoryKeyValueStore preferences;
    std::shared_ptr<LocalShortcutsController> controller;

    // An invalid QVariant, the default, seeds nothing and the entry stays absent; any valid value
    // is inserted as it is, even one the controller cannot parse.
    explicit ShortcutRig(QVariant stored = {}) {
        if (stored.isValid())
            preferences.values.insert(kKey, stored);
        controller = std::make_shared<LocalShortcutsController>(
            std::make_shared<LocalShortcutsRepositoryImpl>(preferences));
    }
    // Waits for the capture's future and returns its result: true when the combination was stored,
    // false when it was refused.
    bool capture(qint64 keyId, bool meta, bool shift, bool alt, bool control) {
        QFuture<bool> stored = controller->capture(keyId, meta, shift, alt, control);
        EXPECT_TRUE(test::waitFor(stored));
        return stored.result();
    }
};

TEST(LocalShortcutsControllerTest, AnUnreadableStoredValueFallsBackToTheDefaultAndStays) {
    // Each value is unreadable for its own reason: absent, not JSON, a JSON array, a missing
    // control field, keyId as a string, a number where a bool belongs, and a non-string variant.
    const QVariant stored[] = {
        QVariant(),
        QString("not json"),
        QString("[44]"),
        QString(R"({"keyId":97,"meta":true,"shift":false,"alt":false})"),
        QString(R"({"keyId":"97","meta":true,"shift":false,"alt":false,"control":false})"),
        QString(R"({"keyId":97,"meta":1,"shift":false,"alt":false,"control":false})"),
        QVariant(42),
    };
    for (const QVariant& value : stored) {
        SCOPED_TRACE(value.toString().toStdString());
        ShortcutRig rig(value);
        EXPECT_TRUE(rig.controller->shortcut().isDefault());
        EXPECT_EQ(rig.controller->display(), "⌘,");
        // The fallback only reads: the unreadable entry is left in the store unchanged rather than
        // overwritten with the default.
        EXPECT_EQ(rig.preferences.values.value(kKey), value) << "nothing is deleted";
    }
    // A complete entry with all five fields parses: keyId 97 with meta and shift shows as ⇧⌘A,
    // with the letter upper-cased in the display.
    ShortcutRig valid(
        QString(R"({"keyId":97,"meta":true,"shift":true,"alt":false,"control":false})"));
    EXPECT_EQ(valid.controller->display(), "⇧⌘A");
}

TEST(LocalShortcutsControllerTest, CaptureStoresOnlyAValidCombination) {
    // Control is never set in these cases; capture is called with control false for every one.
    struct Case {
        const char* name;
        qint64 keyId;
        bool meta, shift, alt;
        std::optional<HotkeySetErrorCode> error;
        const char* stored; // null: nothing stored
    };
    // The stored JSON gives keyId as the character code (44 for ',', 97 for 'a') plus a keyChar
    // field, in a fixed field order that the string comparison below depends on.
    const Case cases[] = {
        {"⌥,", ',', false, false, true, HotkeySetErrorCode::invalid, nullptr},
        {"⇧⌘E", 'e', true, true, false, HotkeySetErrorCode::duplicate, nullptr},
        {"⌥⌘,", ',', true, false, true, std::nullopt,
         R"({"keyId":44,"meta":true,"shift":false,"alt":true,"control":false,"keyChar":","})"},
        {"⌘A", 'a', true, false, false, std::nullopt,
         R"({"keyId":97,"meta":true,"shift":false,"alt":false,"control":false,"keyChar":"a"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortcutRig rig;
        rig.controller->startRecording();
        // Stored exactly when no error is expected; !c.error turns the optional into a bool.
        EXPECT_EQ(rig.capture(c.keyId, c.meta, c.shift, c.alt, false), !c.error);
        // Recording ends after every capture, whether it was stored or refused.
        EXPECT_FALSE(rig.controller->recording());
        EXPECT_EQ(rig.controller->error(), c.error);
        if (c.stored) {
            EXPECT_EQ(rig.preferences.values.value(kKey).toString(), QString::fromUtf8(c.stored));
            EXPECT_EQ(rig.controller->display(), QString::fromUtf8(c.name));
        } else {
            // A refused capture writes nothing and leaves the default in place.
            EXPECT_FALSE(rig.preferences.contains(kKey));
            EXPECT_TRUE(rig.controller->isDefault());
        }
    }
}

// A failed write ends the capture future with an exception rather than a false result, and
// recording is still switched off.
TEST(LocalShortcutsControllerTest, AStoreFailurePropagatesWithRecordingOff) {
    ShortcutRig rig;
    rig.preferences.failWrites = true;
    rig.controller->startRecording();
    QFuture<bool> stored = rig.controller->capture('a', true, false, false, false);
    ASSERT_TRUE(test::waitFor(stored));
    EXPECT_TRUE(failedWith<std::exception>(stored));
    EXPECT_FALSE(rig.controller->recording());
    EXPECT_TRUE(rig.controller->isDefault());
}

// ⌘A is stored first, then ⌘Q is refused; the error it sets is cleared by startRecording but
// survives cancelRecording.
TEST(LocalShortcutsControllerTest, ResetRemovesTheEntryAndCancelKeepsTheError) {
    ShortcutRig rig;
    EXPECT_TRUE(rig.capture('a', true, false, false, false));
    EXPECT_FALSE(rig.capture('q', true, false, false, false));
    rig.controller->startRecording();
    EXPECT_EQ(rig.controller->error(), std::nullopt) << "recording clears the error";
    EXPECT_FALSE(rig.capture('q', true, false, false, false));
    rig.controller->cancelRecording();
    EXPECT_EQ(rig.controller->error(), HotkeySetErrorCode::duplicate);

    // reset removes the entry instead of writing the default, and also clears the error left by
    // the refused capture.
    ASSERT_TRUE(test::waitFor(rig.controller->reset()));
    EXPECT_FALSE(rig.preferences.contains(kKey));
    EXPECT_TRUE(rig.controller->isDefault());
    EXPECT_EQ(rig.controller->error(), std::nullopt);
}

// With no entry the default matches Control+Comma only as pressed: an extra Shift, or no modifier
// at all, does not match.
TEST(LocalShortcutsControllerTest, MatchingReadsTheHeldModifiers) {
    ShortcutRig rig;
    const auto press = [](int key, Qt::KeyboardModifiers modifiers) {
        return KeyPress{KeyPress::Phase::down, key, modifiers};
    };
    EXPECT_TRUE(rig.controller->matchesOpenSettings(press(Qt::Key_Comma, Qt::ControlModifier)));
    EXPECT_FALSE(rig.controller->matchesOpenSettings(
        press(Qt::Key_Comma, Qt::ControlModifier | Qt::ShiftModifier)));
    EXPECT_FALSE(rig.controller->matchesOpenSettings(press(Qt::Key_Comma, {})));

    // ⌃ is Super here, ⌥ Alt.
    EXPECT_TRUE(rig.capture('k', true, false, true, true));
    // The meta, alt and control of the capture above are matched by Control, Alt and Meta held
    // together in the press.
    EXPECT_TRUE(rig.controller->matchesOpenSettings(
        press(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)));
}

// The toolkit names a key by what it typed with ⇧ held ("!" for ⇧1); the id is the layout's
// unshifted character. Keys the layout gives no printable character keep the toolkit's name.
TEST(LocalShortcutsControllerTest, AKeyIsKnownByItsUnshiftedCharacterInTheLayout) {
    // Each row below links a scan code to a native key code, and that key code to the text the key
    // types unshifted.
    FakeKeyNames layout;
    const struct {
        quint32 scanCode;
        quint32 keyCode;
        const char* unshifted;
    } keys[] = {{10, 18, "1"}, {59, 43, ","}, {38, 0, "a"}, {36, 36, "\r"}, {47, 41, ";"}};
    for (const auto& key : keys) {
        layout.nativeKeyCodes.insert(key.scanCode, key.keyCode);
        layout.symbols.insert(key.keyCode, QString::fromLatin1(key.unshifted));
    }
    MemoryKeyValueStore preferences;
    LocalShortcutsController controller(std::make_shared<LocalShortcutsRepositoryImpl>(preferences),
                                        &layout);
    // Every press holds Shift and Control, so the toolkit's key is the shifted symbol and only the
    // layout gives the unshifted one.
    const Qt::KeyboardModifiers shifted = Qt::ShiftModifier | Qt::ControlModifier;
    // Scan code 200 is absent from the layout, and a press of a modifier key alone gives no id at
    // all.
    const struct Case {
        const char* name;
        int qtKey;
        quint32 scanCode;
        std::optional<qint64> keyId;
    } cases[] = {
        {"shift 1", Qt::Key_Exclam, 10, '1'},
        {"shift comma", Qt::Key_Less, 59, ','},
        {"shift a", Qt::Key_A, 38, 'a'},
        {"a layout's own punctuation: shift semicolon", Qt::Key_Colon, 47, ';'},
        {"Enter types no character of its own", Qt::Key_Return, 36, LogicalKey::kEnter},
        {"a key the layout does not know", Qt::Key_Question, 200, '?'},
        {"a modifier", Qt::Key_Shift, 50, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(controller.keyIdOf({KeyPress::Phase::down, c.qtKey, shifted, c.scanCode}),
                  c.keyId);
    }
    // A capture of ⇧⌘ with key '1' then matches the press the toolkit reports as Key_Exclam, since
    // that press carries scan code 10.
    ASSERT_TRUE(test::waitFor(controller.capture('1', true, true, false, false)));
    EXPECT_TRUE(
        controller.matchesOpenSettings({KeyPress::Phase::down, Qt::Key_Exclam, shifted, 10}));
}

// Through a PrefixedKeyValueStore the entry lands in the underlying store as "app." plus kKey, and
// reset leaves that store empty.
TEST(LocalShortcutsControllerTest, StoredThroughThePreferencesTheEntrySitsInTheUserDefaults) {
    MemoryKeyValueStore userDefaults;
    PrefixedKeyValueStore preferences(userDefaults, "app.");
    LocalShortcutsController controller(
        std::make_shared<LocalShortcutsRepositoryImpl>(preferences));
    ASSERT_TRUE(test::waitFor(controller.capture('a', true, false, false, false)));
    EXPECT_EQ(userDefaults.values.keys(), QStringList({"app.localShortcut.openSettings.v1"}));
    ASSERT_TRUE(test::waitFor(controller.reset()));
    EXPECT_TRUE(userDefaults.values.isEmpty()) << "the host falls back to its own default";
}

} // namespace
} // namespace zorvik
