/*
 * Drives HotkeyChannelHandlers through handle against a HotkeyRig whose manager has loaded and
 * registered the default hotkeys. Each call records the answers its callback receives, so a test
 * sees whether a method was handled, how many answers came and when. Most methods answer at once,
 * while a recording answers later, exactly once. Refused arguments and refused changes must answer
 * an error with a code, a message and, for changes, the id. They must leave configs, registrations
 * and recording state as they were.
 */
#include "runner/hotkeys/HotkeyChannelHandlers.h"

#include "support/HotkeyRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvik {
namespace {

using test::HotkeyRig;
using namespace std::chrono_literals;

// The single message every malformed hotkeySet gets, whichever part is wrong.
constexpr const char* kArgsSet = "hotkeySet requiere id/keyCode/modifiers válidos";

class HotkeyChannelHandlersTest : public ::testing::Test {
protected:
    // Loads and registers the defaults before each test, so every case starts with all nine
    // default hotkeys registered with the fake.
    void SetUp() override {
        rig.manager.loadConfigs();
        rig.manager.registerAll();
    }

    // Every answer the call gets, in order.
    struct Call {
        bool handled = false;
        // Shared so that the callback, which the handler may keep and run after call returns,
        // appends to the same list the returned Call reads.
        std::shared_ptr<std::vector<MethodResult>> answers =
            std::make_shared<std::vector<MethodResult>>();
    };
    Call call(const QString& method, const QVariant& arguments = {}) {
        Call result;
        result.handled =
            handlers.handle({method, arguments}, [answers = result.answers](const MethodResult& r) {
                answers->push_back(r);
            });
        return result;
    }
    // Each field is a qint64, the integer type the handlers accept; a QString or double id is
    // refused in the bad-argument cases.
    static QVariantMap setArgs(qint64 id, qint64 keyCode, qint64 modifiers) {
        return {{"id", id}, {"keyCode", keyCode}, {"modifiers", modifiers}};
    }

    HotkeyRig rig;
    HotkeyChannelHandlers handlers{rig.manager};
};

TEST_F(HotkeyChannelHandlersTest, OtherMethodsAreLeftUntouched) {
    const Call quit = call("quit");
    EXPECT_FALSE(quit.handled);
    EXPECT_TRUE(quit.answers->empty());
}

TEST_F(HotkeyChannelHandlersTest, GetListsEveryIdInAscendingOrder) {
    const Call get = call("hotkeysGet");
    ASSERT_TRUE(get.handled);
    ASSERT_EQ(get.answers->size(), 1u);
    const QVariantList list = get.answers->at(0).value.toList();
    // The nine ids, with 7 absent, in ascending order.
    const QList<qint64> ids{1, 2, 3, 4, 5, 6, 8, 9, 10};
    ASSERT_EQ(list.size(), ids.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QVariantMap map = list[i].toMap();
        // Ids must come back as qint64 rather than int; this compares the QVariant's type, not
        // only its value.
        EXPECT_EQ(map.value("id").typeId(), QMetaType::LongLong);
        EXPECT_EQ(map.value("id").toLongLong(), ids[i]);
        EXPECT_TRUE(map.value("isDefault").toBool());
        // QVariantMap keeps its keys sorted, so this checks that exactly these five fields are
        // present.
        EXPECT_EQ(map.keys(), (QStringList{"display", "id", "isDefault", "keyCode", "modifiers"}));
    }
    EXPECT_EQ(list[0].toMap(), (QVariantMap{{"id", qint64(1)},
                                            {"keyCode", qint64(49)},
                                            {"modifiers", qint64(768)},
                                            {"display", QString::fromUtf8("⇧⌘Space")},
                                            {"isDefault", true}}));
    EXPECT_EQ(list[2].toMap().value("display"), QString::fromUtf8("⌃⌥⌘T"));
}

TEST_F(HotkeyChannelHandlersTest, BadArgumentsAreRefusedWithoutChange) {
    struct Case {
        const char* method;
        QVariant arguments;
        const char* message;
    };
    const QVariantMap good = setArgs(3, 45, 2304);
    auto with = [&](const char* key, const QVariant& value) {
        QVariantMap map = good;
        map.insert(key, value);
        return map;
    };
    auto without = [&](const char* key) {
        QVariantMap map = good;
        map.remove(key);
        return map;
    };
    // Ids 0, 7 and 11 lie outside the table, and a string or double id is refused even when it
    // reads as 3. keyCode and modifiers must fit in 32 unsigned bits, a modifiers value with bit
    // 0x4 is refused, and non-map arguments are refused too.
    const Case cases[] = {
        {"hotkeySet", with("id", qint64(0)), kArgsSet},
        {"hotkeySet", with("id", qint64(7)), kArgsSet},
        {"hotkeySet", with("id", qint64(11)), kArgsSet},
        {"hotkeySet", with("id", QString("3")), kArgsSet},
        {"hotkeySet", with("id", 3.0), kArgsSet},
        {"hotkeySet", without("keyCode"), kArgsSet},
        {"hotkeySet", without("modifiers"), kArgsSet},
        {"hotkeySet", with("keyCode", qint64(-1)), kArgsSet},
        {"hotkeySet", with("keyCode", qint64(1) << 32), kArgsSet},
        {"hotkeySet", with("modifiers", qint64(-2304)), kArgsSet},
        {"hotkeySet", with("modifiers", (qint64(1) << 32) | 2304), kArgsSet},
        {"hotkeySet", with("modifiers", qint64(2304 | 0x4)), kArgsSet},
        {"hotkeySet", QVariant(QString("3")), kArgsSet},
        {"hotkeySet", QVariant(), kArgsSet},
        {"hotkeyStartRecording", QVariantMap{{"id", qint64(7)}},
         "hotkeyStartRecording requiere un id válido"},
        {"hotkeyStartRecording", QVariant(), "hotkeyStartRecording requiere un id válido"},
        {"hotkeyReset", QVariantMap{{"id", qint64(0)}}, "hotkeyReset requiere un id válido"},
        {"hotkeyReset", QVariantMap{{"id", QString("1")}}, "hotkeyReset requiere un id válido"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.arguments.toString().toStdString());
        const Call result = call(c.method, c.arguments);
        ASSERT_TRUE(result.handled);
        ASSERT_EQ(result.answers->size(), 1u);
        const MethodResult& answer = result.answers->at(0);
        EXPECT_TRUE(answer.isError());
        EXPECT_EQ(answer.errorCode, "invalid");
        EXPECT_EQ(answer.errorMessage, QString::fromUtf8(c.message));
        EXPECT_FALSE(answer.errorDetails.isValid());
        // After every refusal nothing has changed: configs are the defaults, no recording runs and
        // all nine hotkeys stay registered.
        EXPECT_EQ(rig.manager.configs(), HotkeyManager::defaults());
        EXPECT_EQ(rig.manager.recordingToken(), std::nullopt);
        EXPECT_EQ(rig.hotkeys.registered.size(), 9);
    }
}

TEST_F(HotkeyChannelHandlersTest, RefusedChangesAnswerTheirErrorWithTheId) {
    struct Case {
        const char* name;
        QVariantMap arguments;
        const char* code;
        const char* message;
    };
    // The fake will refuse to register this combo, so the third case fails at registration rather
    // than at validation.
    rig.hotkeys.refused.append({45, 2304});
    // Shift alone fails validation, and 9 with 768 is held by the clipboard id. 45 with 2304
    // passes validation but is refused by the fake.
    const Case cases[] = {
        {"shift alone", setArgs(3, 17, 512), "invalid",
         "El combo debe incluir ⌘, ⌃ u ⌥ — Shift solo no alcanza."},
        {"held by another id", setArgs(3, 9, 768), "duplicate",
         "Ese combo ya está asignado a otro atajo."},
        {"refused by the server", setArgs(3, 45, 2304), "registrationFailed",
         "No se pudo registrar el atajo con macOS. Se mantuvo el anterior."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Call result = call("hotkeySet", c.arguments);
        ASSERT_EQ(result.answers->size(), 1u);
        const MethodResult& answer = result.answers->at(0);
        EXPECT_EQ(answer.errorCode, c.code);
        EXPECT_EQ(answer.errorMessage, QString::fromUtf8(c.message));
        // Every change error carries, as a qint64 in errorDetails, the id it was for.
        EXPECT_EQ(answer.errorDetails, QVariant(qint64(3)));
        EXPECT_EQ(rig.manager.configs(), HotkeyManager::defaults());
    }
}

TEST_F(HotkeyChannelHandlersTest, SetAndResetAnswerThePayload) {
    const Call set = call("hotkeySet", setArgs(3, 45, 2304));
    ASSERT_EQ(set.answers->size(), 1u);
    // A successful set answers the new entry with isDefault false and its display string.
    EXPECT_EQ(set.answers->at(0).value.toMap(), (QVariantMap{{"id", qint64(3)},
                                                             {"keyCode", qint64(45)},
                                                             {"modifiers", qint64(2304)},
                                                             {"display", QString::fromUtf8("⌥⌘N")},
                                                             {"isDefault", false}}));

    // The clipboard's default now serves id 5, so resetting the clipboard collides.
    call("hotkeySet", setArgs(2, 11, 768));
    call("hotkeySet", setArgs(5, 9, 768));
    // Id 2's default is now held by id 5, so the reset answers duplicate with id 2 rather than
    // taking the combo away.
    const Call collide = call("hotkeyReset", QVariantMap{{"id", qint64(2)}});
    EXPECT_EQ(collide.answers->at(0).errorCode, "duplicate");
    EXPECT_EQ(collide.answers->at(0).errorDetails, QVariant(qint64(2)));

    const Call reset = call("hotkeyReset", QVariantMap{{"id", qint64(3)}});
    ASSERT_EQ(reset.answers->size(), 1u);
    EXPECT_EQ(reset.answers->at(0).value.toMap().value("isDefault"), true);
    // Id 3 is back on its default, keyCode 17.
    EXPECT_EQ(reset.answers->at(0).value.toMap().value("keyCode"), qint64(17));
}

TEST_F(HotkeyChannelHandlersTest, ResetAllAnswersTheDefaults) {
    call("hotkeySet", setArgs(3, 45, 2304));
    const Call resetAll = call("hotkeysResetAll");
    ASSERT_EQ(resetAll.answers->size(), 1u);
    const QVariantList list = resetAll.answers->at(0).value.toList();
    ASSERT_EQ(list.size(), 9);
    for (const QVariant& item : list)
        EXPECT_TRUE(item.toMap().value("isDefault").toBool());
    // resetAll answers all nine entries as defaults and removes the stored table from user
    // defaults rather than writing one.
    EXPECT_FALSE(rig.userDefaults.contains(HotkeyManager::kDefaultsKey));
}

TEST_F(HotkeyChannelHandlersTest, RecordingAnswersLaterExactlyOnce) {
    const Call first = call("hotkeyStartRecording", QVariantMap{{"id", qint64(3)}});
    ASSERT_TRUE(first.handled);
    EXPECT_TRUE(first.answers->empty());
    // Starting a recording answers nothing yet and asks the clock for a single 6000 ms time-out.
    EXPECT_EQ(rig.clock.requestedDelays(), std::vector{6000ms});

    const Call second = call("hotkeyStartRecording", QVariantMap{{"id", qint64(1)}});
    // The second start answers the first call with cancelled true before it begins waiting itself.
    ASSERT_EQ(first.answers->size(), 1u);
    EXPECT_EQ(first.answers->at(0).value.toMap(), (QVariantMap{{"cancelled", true}}));
    EXPECT_TRUE(second.answers->empty());

    // sendKey returns true when the key was consumed; Qt's Control and Alt become Command and
    // Option, giving 45 with 2304 for the second call.
    EXPECT_TRUE(HotkeyRig::sendKey(HotkeyRig::kNativeN, Qt::ControlModifier | Qt::AltModifier));
    ASSERT_EQ(second.answers->size(), 1u);
    EXPECT_EQ(second.answers->at(0).value.toMap(),
              (QVariantMap{{"keyCode", qint64(45)},
                           {"modifiers", qint64(2304)},
                           {"display", QString::fromUtf8("⌥⌘N")}}));

    // Past the time-out, neither call gains a second answer.
    rig.clock.advance(6s);
    EXPECT_EQ(first.answers->size(), 1u);
    EXPECT_EQ(second.answers->size(), 1u);
}

TEST_F(HotkeyChannelHandlersTest, CancelEndsARunningRecordingAndAnswersNull) {
    const Call idle = call("hotkeyCancelRecording");
    ASSERT_EQ(idle.answers->size(), 1u);
    // With no recording running, cancel still answers, with success and a null value.
    EXPECT_TRUE(idle.answers->at(0).isSuccess());
    EXPECT_FALSE(idle.answers->at(0).value.isValid());

    const Call recording = call("hotkeyStartRecording", QVariantMap{{"id", qint64(9)}});
    const Call cancel = call("hotkeyCancelRecording");
    ASSERT_EQ(recording.answers->size(), 1u);
    EXPECT_EQ(recording.answers->at(0).value.toMap(), (QVariantMap{{"cancelled", true}}));
    ASSERT_EQ(cancel.answers->size(), 1u);
    EXPECT_FALSE(cancel.answers->at(0).value.isValid());
    // The registrations paused by the recording are back, all nine.
    EXPECT_EQ(rig.hotkeys.registered.size(), 9);
}

} // namespace
} // namespace zorvik
