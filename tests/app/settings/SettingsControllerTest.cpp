/*
 * Tests SettingsController, which loads the global hot-key rows from the host over the method
 * channel and moves each row through recording, saving and error states. ControllerRig scripts the
 * host's answers, binds the settings dependencies into the engine, waits for the first load to
 * end, then logs every recordingChanged as a summary of all row states. Calls that return futures,
 * such as startRecording, resetRow and load, can fail with the host's error. The record, reload
 * and restoreAll entry points report failures through errorMessage instead.
 */
#include "app/features/settings/presentation/SettingsController.h"
#include "app/core/channels/ChannelException.h"
#include "app/features/settings/di/SettingsBinding.h"
#include "app/features/settings/domain/HotkeySetException.h"
#include "ground/async/FailedFuture.h"

#include "app/settings/SettingsHostRig.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

using State = HotkeyRecordingState;
using test::hotkeyPayload;
using test::runQueuedEvents;
using test::waitFor;
using test::waitUntil;

// Three rows with ids 1 to 3; the tests record id 3, which sits at row index 2.
const QVariantMap kToggle = hotkeyPayload(1, 49, 0x300, "⇧⌘Space", true);
const QVariantMap kClipboard = hotkeyPayload(2, 9, 0x300, "⇧⌘V", true);
const QVariantMap kTranslate = hotkeyPayload(3, 17, 0x1900, "⌃⌥⌘T", true);

struct ControllerRig : test::SettingsHostRig {
    // hotkeysGet is scripted before the controller exists so its first load is answered; the watch
    // is connected only after that load ends, so transitions hold no loading-time changes.
    explicit ControllerRig(QVariant hotkeys = QVariantList{kToggle, kClipboard, kTranslate}) {
        answer("hotkeysGet", hotkeys);
        SettingsBinding::dependencies(engine);
        controller();
        EXPECT_TRUE(waitUntil([this] { return !controller().loading(); }));
        watch = QObject::connect(&controller(), &SettingsController::recordingChanged,
                                 [this] { transitions << summary(); });
    }
    // The host end closes after this part of the rig is gone.
    ~ControllerRig() { QObject::disconnect(watch); }
    // Looks the controller up in the engine's services on each call rather than keeping a
    // reference.
    SettingsController& controller() { return engine.services().find<SettingsController>(); }
    const HotkeyRowState& row(int index) { return controller().rows().at(index); }
    // The state of every row, as "idle idle recording".
    QString summary() {
        QStringList states;
        for (const HotkeyRowState& r : controller().rows())
            states << hotkeyRecordingStateName(r.state);
        return states.join(' ');
    }
    QStringList transitions;
    QMetaObject::Connection watch;
};

TEST(SettingsControllerTest, NullAnswersGiveNoRowsAndACancelledRecording) {
    // A null hotkeysGet answer gives an empty list and still ends loading.
    ControllerRig empty{QVariant()};
    EXPECT_TRUE(empty.controller().rows().isEmpty());
    EXPECT_FALSE(empty.controller().loading());

    ControllerRig rig;
    ASSERT_EQ(rig.controller().rows().size(), 3);
    // A null start-recording answer counts as a cancellation: the row goes to recording and
    // straight back to idle, and no hotkeySet is sent.
    rig.answer("hotkeyStartRecording", QVariant());
    ASSERT_TRUE(waitFor(rig.controller().startRecording(3)));
    EXPECT_EQ(rig.transitions, QStringList({"idle idle recording", "idle idle idle"}));
    EXPECT_EQ(rig.methods(), QStringList({"hotkeysGet", "hotkeyStartRecording"}));
}

TEST(SettingsControllerTest, ACapturedCombinationIsSavedAndShown) {
    ControllerRig rig;
    // The captured combination is passed on as hotkeySet, and the row takes the host's reply,
    // isDefault false included.
    rig.answer("hotkeyStartRecording",
               QVariantMap{{"keyCode", 45}, {"modifiers", 0x1800}, {"display", "⌃⌥N"}});
    rig.answer("hotkeySet", hotkeyPayload(3, 45, 0x1800, "⌃⌥N", false));
    ASSERT_TRUE(waitFor(rig.controller().startRecording(3)));

    EXPECT_EQ(rig.transitions,
              QStringList({"idle idle recording", "idle idle saving", "idle idle idle"}));
    EXPECT_EQ(rig.row(2).hotkey, (Hotkey{3, 45, 0x1800, "⌃⌥N", false}));
    EXPECT_EQ(rig.row(2).errorCode, std::nullopt);
    // hotkeySet carries only the row id and the captured keyCode and modifiers; the display string
    // is not sent.
    EXPECT_EQ(rig.calls.last().arguments,
              QVariant(QVariantMap{{"id", 3}, {"keyCode", 45}, {"modifiers", 0x1800}}));
}

TEST(SettingsControllerTest, ARefusedCombinationShowsItsCodeAndKeepsTheOldOne) {
    ControllerRig rig;
    rig.answer("hotkeyStartRecording",
               QVariantMap{{"keyCode", 9}, {"modifiers", 0x300}, {"display", "⇧⌘V"}});
    // The duplicate code becomes HotkeySetErrorCode::duplicate and the row keeps its previous
    // hotkey.
    rig.refuse("hotkeySet", "duplicate", "Ese combo ya está asignado a otro atajo.");
    ASSERT_TRUE(waitFor(rig.controller().startRecording(3)));
    EXPECT_EQ(rig.row(2).state, State::error);
    EXPECT_EQ(rig.row(2).errorCode, HotkeySetErrorCode::duplicate);
    EXPECT_EQ(rig.row(2).hotkey.display, "⌃⌥⌘T");

    // Retry: recording clears the error, a cancellation keeps it cleared.
    rig.answer("hotkeyStartRecording", QVariantMap{{"cancelled", true}});
    rig.transitions.clear();
    ASSERT_TRUE(waitFor(rig.controller().startRecording(3)));
    EXPECT_EQ(rig.transitions, QStringList({"idle idle recording", "idle idle idle"}));
    EXPECT_EQ(rig.row(2).errorCode, std::nullopt);
}

TEST(SettingsControllerTest, AnErrorReplyWithAnotherCodeComesAsItCameAndFreesTheRow) {
    ControllerRig rig;
    rig.answer("hotkeyStartRecording",
               QVariantMap{{"keyCode", 45}, {"modifiers", 0x1800}, {"display", "⌃⌥N"}});
    // busy is a code the controller does not map, so the startRecording future fails with the raw
    // ChannelException rather than a HotkeySetException, and the row goes back to idle rather than
    // to error.
    rig.refuse("hotkeySet", "busy", "otra cosa");
    QFuture<void> recording = rig.controller().startRecording(3);
    ASSERT_TRUE(waitFor(recording));
    EXPECT_TRUE(failedWith<ChannelException>(recording));
    EXPECT_FALSE(failedWith<HotkeySetException>(recording));
    EXPECT_EQ(rig.row(2).state, State::idle);

    // Through the drawer's entry point the failure is shown, not thrown.
    rig.controller().record(3);
    // record gives nothing to wait on, so the test polls errorMessage, which carries the host's
    // message text.
    ASSERT_TRUE(waitUntil([&] { return !rig.controller().errorMessage().isEmpty(); }));
    EXPECT_TRUE(rig.controller().errorMessage().contains("otra cosa"));
    EXPECT_EQ(rig.row(2).state, State::idle);
}

TEST(SettingsControllerTest, RecordingAnotherRowCancelsTheFirstOneBeforeItStarts) {
    ControllerRig rig;
    rig.controller().record(1);
    // record(1) leaves its hotkeyStartRecording unanswered in pending.
    ASSERT_TRUE(waitUntil([&] { return rig.pending.size() == 1; }));
    // The host answers the first start with a cancellation before it answers the cancel.
    rig.scripts.insert(
        "hotkeyCancelRecording", [&rig](const MethodCall&, const MethodChannel::Reply& r) {
            // Answering the first start from inside the cancel script puts its cancellation ahead
            // of the cancel's own success.
            rig.answerPending("hotkeyStartRecording", QVariantMap{{"cancelled", true}});
            r(MethodResult::success());
        });
    // record(3) while row 1 is recording sends hotkeyCancelRecording before its own start, as the
    // method order below shows.
    rig.controller().record(3);
    ASSERT_TRUE(
        waitUntil([&] { return rig.pending.size() == 1 && rig.row(2).state == State::recording; }));
    EXPECT_EQ(rig.transitions,
              QStringList({"recording idle idle", "idle idle idle", "idle idle recording"}));
    // mid(1) drops the initial hotkeysGet.
    EXPECT_EQ(rig.methods().mid(1), QStringList({"hotkeyStartRecording", "hotkeyCancelRecording",
                                                 "hotkeyStartRecording"}));
}

TEST(SettingsControllerTest, ResetsReplaceRowsWithoutSavingAndClearErrors) {
    ControllerRig rig;
    // resetRow takes the id, so resetRow(2) marks row index 1 with the mapped code, and that is
    // the only transition logged; its future still finishes.
    rig.refuse("hotkeyReset", "registrationFailed", "No se pudo registrar");
    ASSERT_TRUE(waitFor(rig.controller().resetRow(2)));
    EXPECT_EQ(rig.transitions, QStringList({"idle error idle"}));
    EXPECT_EQ(rig.row(1).errorCode, HotkeySetErrorCode::registrationFailed);

    // A successful reset replaces the row from the reply without any hotkeySet.
    rig.answer("hotkeyReset", hotkeyPayload(3, 17, 0x1900, "⌃⌥⌘T", true));
    ASSERT_TRUE(waitFor(rig.controller().resetRow(3)));
    EXPECT_TRUE(rig.row(2).hotkey.isDefault);

    // resetAll replaces every row and clears every state and error, the one set above included.
    rig.answer("hotkeysResetAll", QVariantList{kToggle, kClipboard, kTranslate});
    ASSERT_TRUE(waitFor(rig.controller().resetAll()));
    for (const HotkeyRowState& row : rig.controller().rows()) {
        EXPECT_EQ(row.state, State::idle);
        EXPECT_EQ(row.errorCode, std::nullopt);
    }
}

TEST(SettingsControllerTest, FailedLoadsAndResetsAreShownNotThrown) {
    ControllerRig rig;
    // A refused reload keeps the three rows already loaded and ends loading.
    rig.refuse("hotkeysGet", "invalid", "sin atajos");
    rig.controller().reload();
    ASSERT_TRUE(waitUntil([&] { return !rig.controller().errorMessage().isEmpty(); }));
    EXPECT_FALSE(rig.controller().loading());
    EXPECT_EQ(rig.controller().rows().size(), 3);

    // A list holding a number instead of a map fails to parse, and the message shown mentions Map.
    rig.answer("hotkeysResetAll", QVariantList{5});
    rig.controller().restoreAll();
    ASSERT_TRUE(waitUntil([&] { return rig.controller().errorMessage().contains("Map"); }));

    // A malformed payload fails the load and leaves the rows as they were.
    rig.answer("hotkeysGet", QVariantList{QVariantMap{{"id", 1}}});
    // load, unlike reload, hands the failure back in its future.
    QFuture<void> load = rig.controller().load();
    ASSERT_TRUE(waitFor(load));
    EXPECT_TRUE(failedWith<std::exception>(load));
    EXPECT_EQ(rig.controller().rows().size(), 3);
}

} // namespace
} // namespace zorvik
