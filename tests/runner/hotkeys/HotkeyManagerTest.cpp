/*
 * Tests HotkeyManager against a HotkeyRig. The rig's fake global hotkeys record registrations in
 * registered and refuse any combo listed in refused, its user defaults hold the stored table under
 * kDefaultsKey, and its clock fires time-outs. Loading decodes the stored JSON or falls back to
 * all defaults. set, reset and resetAll validate, register and persist only on success, rolling
 * back when registration is refused. A recording unregisters every hotkey and delivers the next
 * combination, a cancellation or a time-out exactly once, then restores registrations; any change
 * made meanwhile ends the recording first.
 */
#include "runner/hotkeys/HotkeyManager.h"

#include "ground/keys/ModifierBits.h"
#include "support/HotkeyRig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace zorvik {
namespace {

using test::HotkeyRig;
using Combo = FakeGlobalHotkeys::Combo;
using namespace std::chrono_literals;

// These are the stored modifier bits, distinct from Qt's modifier flags; carbonModifiers converts
// between them, as the last test shows.
constexpr quint32 kCmd = ModifierBits::kCommand;
constexpr quint32 kShift = ModifierBits::kShift;
constexpr quint32 kOpt = ModifierBits::kOption;
constexpr quint32 kCtrl = ModifierBits::kControl;

// The fake's registered map when every id holds its default: each id, as int, to its keyCode and
// modifiers.
QMap<int, Combo> registeredDefaults() {
    QMap<int, Combo> expected;
    for (auto it = HotkeyManager::defaults().cbegin(); it != HotkeyManager::defaults().cend(); ++it)
        expected.insert(int(it.key()), {it->keyCode, it->modifiers});
    return expected;
}

class HotkeyManagerTest : public ::testing::Test {
protected:
    // Each fixture test starts with the defaults loaded and all registered.
    void SetUp() override {
        rig.manager.loadConfigs();
        rig.manager.registerAll();
    }

    HotkeyRig rig;
};

TEST(HotkeyManagerLoadTest, StoredTablesDecodeOrFallBackToDefaults) {
    struct Case {
        const char* name;
        QVariant stored;
        std::optional<std::pair<HotkeyId, HotkeyConfig>> change; // none: all defaults
    };
    // The one change the accepted tables make: translate on keyCode 0 with modifiers 6400.
    const std::pair<HotkeyId, HotkeyConfig> translateOnA{HotkeyId::translate, {0, 6400}};
    // Any bad entry discards the whole stored table, not just that entry; only a well-formed
    // numeric id outside the table, such as 12, is skipped.
    const Case cases[] = {
        {"missing", QVariant(), std::nullopt},
        {"malformed JSON", QString("{\"3\":{\"keyCode\":0,"), std::nullopt},
        {"not an object", QString("[1,2]"), std::nullopt},
        {"a number instead of data", QVariant(42), std::nullopt},
        {"one member, unknown id ignored",
         QString(R"({"3":{"keyCode":0,"modifiers":6400},"12":{"keyCode":1,"modifiers":256}})"),
         translateOnA},
        {"bytes", QByteArray(R"({"3":{"keyCode":0,"modifiers":6400}})"), translateOnA},
        {"non-numeric name",
         QString(R"({"3":{"keyCode":0,"modifiers":6400},"x":{"keyCode":1,"modifiers":256}})"),
         std::nullopt},
        {"negative value", QString(R"({"3":{"keyCode":-1,"modifiers":6400}})"), std::nullopt},
        {"missing value", QString(R"({"3":{"keyCode":0}})"), std::nullopt},
        {"above 32 bits", QString(R"({"3":{"keyCode":4294967296,"modifiers":6400}})"),
         std::nullopt},
        {"fraction", QString(R"({"3":{"keyCode":0.5,"modifiers":6400}})"), std::nullopt},
        {"bare key fails validation", QString(R"({"3":{"keyCode":0,"modifiers":512}})"),
         std::nullopt},
        {"unknown modifier bit", QString(R"({"3":{"keyCode":0,"modifiers":6401}})"), std::nullopt},
        {"duplicate of another id's default", QString(R"({"3":{"keyCode":9,"modifiers":768}})"),
         std::nullopt},
        {"duplicate within the table",
         QString(R"({"3":{"keyCode":0,"modifiers":6400},"4":{"keyCode":0,"modifiers":6400}})"),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig per case, so each load starts from empty user defaults.
        HotkeyRig rig;
        if (c.stored.isValid())
            rig.userDefaults.values.insert(HotkeyManager::kDefaultsKey, c.stored);
        HotkeyManager::Configs expected = HotkeyManager::defaults();
        if (c.change)
            expected.insert(c.change->first, c.change->second);
        // loadConfigs returns the table and also keeps it as configs().
        EXPECT_EQ(rig.manager.loadConfigs(), expected);
        EXPECT_EQ(rig.manager.configs(), expected);
    }
}

// registerAll is called with no loadConfigs before it and must load the defaults itself, then
// register all nine.
TEST(HotkeyManagerLoadTest, RegisterAllLoadsFirstAndRegistersEveryId) {
    HotkeyRig rig;
    const HotkeyManager::Statuses statuses = rig.manager.registerAll();
    EXPECT_EQ(rig.manager.configs(), HotkeyManager::defaults());
    EXPECT_EQ(rig.hotkeys.registered, registeredDefaults());
    EXPECT_EQ(statuses.size(), 9);
}

TEST_F(HotkeyManagerTest, SetValidatesAndChangesNothingOnError) {
    struct Case {
        const char* name;
        HotkeyConfig combo;
        std::optional<HotkeyError> error;
    };
    // The combo translate already holds is not a duplicate of itself, and a single non-Shift
    // modifier such as kCtrl is enough; validate and set must agree on every case.
    const Case cases[] = {
        {"shift and a letter", {0, kShift}, HotkeyError::invalid},
        {"no modifiers", {0, 0}, HotkeyError::invalid},
        {"combo of the clipboard", {9, kShift | kCmd}, HotkeyError::duplicate},
        {"the combo it already has", {17, kCtrl | kOpt | kCmd}, std::nullopt},
        {"super alone", {45, kCtrl}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that each case can tell whether set wrote the table.
        rig.userDefaults.values.clear();
        const HotkeyManager::Configs before = rig.manager.configs();
        EXPECT_EQ(rig.manager.validate(HotkeyId::translate, c.combo), c.error);
        EXPECT_EQ(rig.manager.set(HotkeyId::translate, c.combo), c.error);
        if (c.error) {
            EXPECT_EQ(rig.manager.configs(), before);
            EXPECT_EQ(rig.hotkeys.registered, registeredDefaults());
            EXPECT_FALSE(rig.userDefaults.contains(HotkeyManager::kDefaultsKey));
        } else {
            EXPECT_EQ(rig.manager.configs().value(HotkeyId::translate), c.combo);
            // The fake's registered map is keyed by int id, 3 for translate.
            EXPECT_EQ(rig.hotkeys.registered.value(3), (Combo{c.combo.keyCode, c.combo.modifiers}));
            EXPECT_TRUE(rig.userDefaults.contains(HotkeyManager::kDefaultsKey));
        }
    }
}

TEST_F(HotkeyManagerTest, RefusedRegistrationRestoresThePreviousCombo) {
    rig.hotkeys.refused.append({45, kOpt | kCmd});
    // The fake refuses this combo, so set fails after validation and must re-register the old
    // combo and store nothing.
    EXPECT_EQ(rig.manager.set(HotkeyId::translate, {45, kOpt | kCmd}),
              HotkeyError::registrationFailed);
    EXPECT_EQ(rig.manager.configs(), HotkeyManager::defaults());
    EXPECT_EQ(rig.hotkeys.registered, registeredDefaults());
    EXPECT_FALSE(rig.userDefaults.contains(HotkeyManager::kDefaultsKey));
}

TEST_F(HotkeyManagerTest, SetPersistsCompactJsonThatLoadsBack) {
    ASSERT_EQ(rig.manager.set(HotkeyId::translate, {45, kOpt | kCmd}), std::nullopt);

    const QString stored = rig.userDefaults.value(HotkeyManager::kDefaultsKey).toString();
    // Compact JSON: not a single space.
    EXPECT_FALSE(stored.contains(' '));
    const QJsonObject table = QJsonDocument::fromJson(stored.toUtf8()).object();
    // The whole table of nine ids is stored, not only the changed one, keyed by decimal-string
    // ids.
    EXPECT_EQ(table.size(), 9);
    EXPECT_EQ(table.value("3").toObject(), (QJsonObject{{"keyCode", 45}, {"modifiers", 2304}}));
    EXPECT_EQ(table.value("1").toObject(), (QJsonObject{{"keyCode", 49}, {"modifiers", 768}}));

    HotkeyRig next;
    next.userDefaults.values = rig.userDefaults.values;
    // A second rig loading the same user defaults must arrive at the same configs.
    EXPECT_EQ(next.manager.loadConfigs(), rig.manager.configs());
}

TEST_F(HotkeyManagerTest, ResetRefusesADefaultAnotherIdHolds) {
    ASSERT_EQ(rig.manager.set(HotkeyId::clipboard, {11, kShift | kCmd}), std::nullopt);
    // improve now holds the clipboard's default, 9 with Shift and Command.
    ASSERT_EQ(rig.manager.set(HotkeyId::improve, {9, kShift | kCmd}), std::nullopt);

    // So resetting clipboard collides and leaves it on its moved combo.
    EXPECT_EQ(rig.manager.reset(HotkeyId::clipboard), HotkeyError::duplicate);
    EXPECT_EQ(rig.manager.configs().value(HotkeyId::clipboard), (HotkeyConfig{11, kShift | kCmd}));

    // Resetting improve first frees the combo, after which clipboard resets; the order matters.
    EXPECT_EQ(rig.manager.reset(HotkeyId::improve), std::nullopt);
    EXPECT_EQ(rig.manager.reset(HotkeyId::clipboard), std::nullopt);
    EXPECT_EQ(rig.manager.configs(), HotkeyManager::defaults());
    EXPECT_EQ(rig.hotkeys.registered, registeredDefaults());
}

TEST_F(HotkeyManagerTest, ResetAllForgetsTheTableEvenWhenADefaultIsRefused) {
    ASSERT_EQ(rig.manager.set(HotkeyId::translate, {45, kOpt | kCmd}), std::nullopt);
    // Refusing spelling's default makes resetAll meet one failed registration.
    rig.hotkeys.refused.append({31, kCtrl | kOpt | kCmd});

    rig.manager.resetAll();

    // Even so, the stored table is removed and configs are the defaults; only spelling is left
    // unregistered.
    EXPECT_FALSE(rig.userDefaults.contains(HotkeyManager::kDefaultsKey));
    EXPECT_EQ(rig.manager.configs(), HotkeyManager::defaults());
    QMap<int, Combo> expected = registeredDefaults();
    expected.remove(int(HotkeyId::spelling));
    EXPECT_EQ(rig.hotkeys.registered, expected);
}

TEST_F(HotkeyManagerTest, DisplayStringInTheCurrentLayout) {
    struct Case {
        quint32 keyCode;
        quint32 modifiers;
        const char* display;
    };
    // Modifier symbols precede the key in the order ⌃⌥⇧⌘. Named keys use words, and a key whose
    // text is empty or a control character shows as ?.
    const Case cases[] = {
        {49, kShift | kCmd, "⇧⌘Space"},
        {17, kCtrl | kOpt | kCmd, "⌃⌥⌘T"},
        {46, kCtrl | kOpt | kCmd, "⌃⌥⌘M"},
        {53, 0, "Esc"},
        {0, kCtrl | kOpt | kShift | kCmd, "⌃⌥⇧⌘A"},
        {99, kCmd, "⌘?"}, // a key without text (F3)
        {76, kCmd, "⌘?"}, // keypad Enter: a control character
        {36, kCmd, "⌘Return"},
        {48, kOpt, "⌥Tab"},
        {51, kCmd, "⌘Backspace"},
        {117, kCmd, "⌘Delete"},
        {123, kCtrl, "⌃Left"},
        {126, kShift | kCmd, "⇧⌘Up"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rig.manager.displayString(c.keyCode, c.modifiers), QString::fromUtf8(c.display))
            << c.keyCode;
}

TEST_F(HotkeyManagerTest, RecordingCapturesTheNextKeyWithAllHotkeysPaused) {
    std::vector<HotkeyRecording> results;
    // Starting a recording unregisters every hotkey so the combo being typed reaches the manager.
    rig.manager.startRecording(6s, [&](const HotkeyRecording& r) { results.push_back(r); });
    EXPECT_TRUE(rig.hotkeys.registered.isEmpty());

    // A modifier key on its own is not a combination yet and passes on.
    EXPECT_FALSE(HotkeyRig::sendKey(HotkeyRig::kNativeControlKey, Qt::ControlModifier));
    EXPECT_TRUE(results.empty());

    // Qt's Control, Alt and Meta arrive as kCmd, kOpt and kCtrl, giving keyCode 17 with all three,
    // shown as ⌃⌥⌘T.
    EXPECT_TRUE(HotkeyRig::sendKey(HotkeyRig::kNativeT,
                                   Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].cancelled);
    EXPECT_EQ(results[0].keyCode, 17u);
    EXPECT_EQ(results[0].modifiers, kCtrl | kOpt | kCmd);
    EXPECT_EQ(results[0].display, QString::fromUtf8("⌃⌥⌘T"));
    // Once the result is delivered, registrations are back to the defaults and the token is gone.
    EXPECT_EQ(rig.hotkeys.registered, registeredDefaults());
    EXPECT_EQ(rig.manager.recordingToken(), std::nullopt);

    // Over: keys pass on again and the late time-out changes nothing.
    EXPECT_FALSE(HotkeyRig::sendKey(HotkeyRig::kNativeT, Qt::ControlModifier));
    rig.clock.advance(6s);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(HotkeyManagerTest, RecordingOutcomes) {
    struct Case {
        const char* name;
        quint32 native;
        Qt::KeyboardModifiers modifiers;
        bool captured;
        quint32 keyCode;
        quint32 carbon;
        const char* display;
    };
    // Escape with no modifier, the keypad flag ignored, cancels. A bare key is captured
    // unvalidated with modifiers 0, and Qt's Control becomes kCmd.
    const Case cases[] = {
        {"escape alone", HotkeyRig::kNativeEscape, Qt::NoModifier, false, 0, 0, ""},
        {"escape on the keypad flag", HotkeyRig::kNativeEscape, Qt::KeypadModifier, false, 0, 0,
         ""},
        {"shift escape", HotkeyRig::kNativeEscape, Qt::ShiftModifier, true, 53, kShift, "⇧Esc"},
        {"a bare key", HotkeyRig::kNativeA, Qt::NoModifier, true, 0, 0, "A"},
        {"ctrl return", HotkeyRig::kNativeReturn, Qt::ControlModifier, true, 36, kCmd, "⌘Return"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HotkeyRecording> results;
        rig.manager.startRecording(6s, [&](const HotkeyRecording& r) { results.push_back(r); });
        // Every case's key is consumed, whether it captures or cancels.
        EXPECT_TRUE(HotkeyRig::sendKey(c.native, c.modifiers));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(!results[0].cancelled, c.captured);
        if (c.captured) {
            EXPECT_EQ(results[0].keyCode, c.keyCode);
            EXPECT_EQ(results[0].modifiers, c.carbon);
            EXPECT_EQ(results[0].display, QString::fromUtf8(c.display));
        }
        // Registrations come back after each outcome, cancellations included.
        EXPECT_EQ(rig.hotkeys.registered, registeredDefaults());
    }
}

TEST_F(HotkeyManagerTest, RecordingTimesOut) {
    std::vector<HotkeyRecording> results;
    rig.manager.startRecording(6s, [&](const HotkeyRecording& r) { results.push_back(r); });
    EXPECT_EQ(rig.clock.requestedDelays(), std::vector{6000ms});

    // Nothing happens at 5999 ms; the cancellation arrives exactly at 6000 ms.
    rig.clock.advance(6000ms - 1ms);
    EXPECT_TRUE(results.empty());
    rig.clock.advance(1ms);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].cancelled);
    EXPECT_EQ(rig.hotkeys.registered, registeredDefaults());
}

TEST_F(HotkeyManagerTest, ANewerRecordingAnswersTheOlderFirst) {
    std::vector<QString> answers;
    rig.manager.startRecording(6s, [&](const HotkeyRecording& r) {
        answers.push_back(r.cancelled ? "first cancelled" : "first captured");
    });
    // Kept to show that a superseded token no longer resolves anything.
    const std::optional<QUuid> firstToken = rig.manager.recordingToken();
    rig.clock.advance(1s);
    rig.manager.startRecording(6s, [&](const HotkeyRecording& r) {
        answers.push_back(r.cancelled ? "second cancelled" : "second captured");
    });
    // The second start answers the first as cancelled right away, and hotkeys stay unregistered
    // for the new recording.
    EXPECT_EQ(answers, std::vector<QString>{"first cancelled"});
    EXPECT_TRUE(rig.hotkeys.registered.isEmpty());

    // The older recording's time-out and token no longer end anything.
    rig.manager.resolveRecording(*firstToken, HotkeyRecording::cancellation());
    // 1 s plus 5 s puts the clock 6 s after the first start but only 5 s after the second.
    rig.clock.advance(5s); // the first time-out, not the second's
    EXPECT_EQ(answers.size(), 1u);

    // The key now resolves the second recording, and only it.
    EXPECT_TRUE(HotkeyRig::sendKey(HotkeyRig::kNativeN, Qt::ControlModifier | Qt::AltModifier));
    EXPECT_EQ(answers, (std::vector<QString>{"first cancelled", "second captured"}));
}

TEST_F(HotkeyManagerTest, ResolvingByTokenCancels) {
    std::vector<HotkeyRecording> results;
    rig.manager.startRecording(6s, [&](const HotkeyRecording& r) { results.push_back(r); });
    // Resolving with the current token and a cancellation ends the recording and restores
    // registrations.
    rig.manager.resolveRecording(*rig.manager.recordingToken(), HotkeyRecording::cancellation());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].cancelled);
    EXPECT_EQ(rig.hotkeys.registered, registeredDefaults());
}

TEST_F(HotkeyManagerTest, ChangesDuringARecordingEndItFirst) {
    struct Case {
        const char* name;
        std::function<void(HotkeyManager&)> change;
        QMap<int, Combo> registered;
    };
    // Translate moved to 45 with Option and Command, which is what the set case should leave
    // registered.
    QMap<int, Combo> moved = registeredDefaults();
    moved.insert(3, {45, kOpt | kCmd});
    const Case cases[] = {
        {"set",
         [](HotkeyManager& m) {
             m.set(HotkeyId::translate, {45, kOpt | kCmd});
         },
         moved},
        {"reset", [](HotkeyManager& m) { m.reset(HotkeyId::translate); }, registeredDefaults()},
        {"reset all", [](HotkeyManager& m) { m.resetAll(); }, registeredDefaults()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig per case, since each change alters configs and registrations.
        HotkeyRig fresh;
        fresh.manager.registerAll();
        std::vector<HotkeyRecording> results;
        fresh.manager.startRecording(6s, [&](const HotkeyRecording& r) { results.push_back(r); });
        // Each change must first answer the running recording as cancelled, then clear the token
        // and apply its own registrations.
        c.change(fresh.manager);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].cancelled);
        EXPECT_EQ(fresh.manager.recordingToken(), std::nullopt);
        EXPECT_EQ(fresh.hotkeys.registered, c.registered);
    }
}

TEST(HotkeyManagerModifiersTest, QtModifiersMapToTheStoredBits) {
    // Qt's Control maps to kCmd and Meta to kCtrl, crosswise to their names.
    EXPECT_EQ(HotkeyManager::carbonModifiers(Qt::ControlModifier), kCmd);
    EXPECT_EQ(HotkeyManager::carbonModifiers(Qt::ShiftModifier), kShift);
    EXPECT_EQ(HotkeyManager::carbonModifiers(Qt::AltModifier), kOpt);
    EXPECT_EQ(HotkeyManager::carbonModifiers(Qt::MetaModifier), kCtrl);
    // Keypad and group-switch flags have no stored bit and map to 0.
    EXPECT_EQ(HotkeyManager::carbonModifiers(Qt::KeypadModifier | Qt::GroupSwitchModifier), 0u);
}

} // namespace
} // namespace zorvik
