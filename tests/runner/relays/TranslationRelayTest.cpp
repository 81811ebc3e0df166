/*
 * Tests TranslationRelay in both directions. The panel's requests become headless* calls on the
 * main engine's channel, and the main engine's replies become translate* calls on the panel's
 * channel. Each side is a MethodChannel host linked to a RecordingChannel, so the tests read the
 * method names, argument maps and order that arrive. They also cover what happens when the main
 * engine's side is gone or a channel pointer is unset. Sends are asynchronous, so each check first
 * waits for the expected number of calls.
 */
#include "runner/relays/TranslationRelay.h"

#include "channel/TranslateRequest.h"

#include "support/RecordingChannel.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;
using test::RecordingChannel;

namespace {

// The relay between the main engine's channel and the translate panel's, both real pairs.
class TranslationRelayTest : public ::testing::Test {
protected:
    // Both pairs are linked and both pointers set before any test body, which can then reset or
    // null them.
    TranslationRelayTest() {
        MethodChannel::link(*notesHost, notes->channel);
        MethodChannel::link(panelHost, panel.channel);
        relay.notesChannel = notesHost.get();
        relay.panelChannel = &panelHost;
    }

    TranslationRelay relay;
    // The main engine's host and recording end are unique_ptr so one test can destroy each in
    // turn.
    std::unique_ptr<MethodChannel> notesHost =
        std::make_unique<MethodChannel>(QStringLiteral("com.zorvik.app/menu"));
    std::unique_ptr<RecordingChannel> notes = std::make_unique<RecordingChannel>();
    MethodChannel panelHost{QStringLiteral("com.zorvik.app/menu")};
    RecordingChannel panel;
};

} // namespace

TEST_F(TranslationRelayTest, PanelRequestsReachTheMainEngineInOrder) {
    relay.cancel();
    relay.requestTranslation(
        {"hello", TranslationDirection::enToEs, TranslateMode::Translate, "", 7});
    relay.acceptToEditor("hola");
    relay.requestTranslation(
        {"hi", TranslationDirection::autoDetect, TranslateMode::Improve, "formal", 8});
    ASSERT_TRUE(test::waitUntil([&] { return notes->calls.size() == 4; }));
    EXPECT_EQ(notes->methods(), (QStringList{"headlessTranslateCancel", "headlessTranslate",
                                             "headlessAcceptToEditor", "headlessTranslate"}));
    // Cancel carries no arguments, so its argument is a null QVariant.
    EXPECT_TRUE(notes->calls[0].arguments.isNull());
    EXPECT_EQ(notes->calls[1].arguments, (QVariantMap{{"text", "hello"},
                                                      {"direction", "enToEs"},
                                                      {"mode", "translate"},
                                                      {"tone", ""},
                                                      {"gen", qint64(7)}}));
    EXPECT_EQ(notes->calls[2].arguments, (QVariantMap{{"text", "hola"}}));
    EXPECT_EQ(notes->calls[3].arguments.toMap().value("gen"), qint64(8));
    // Requests go only to the main engine, never back to the panel.
    EXPECT_TRUE(panel.calls.isEmpty());
}

TEST_F(TranslationRelayTest, RepliesReachThePanelInOrderWithTheirOwnGeneration) {
    relay.showEditorText("texto", TranslateMode::Spelling);
    relay.forwardToken("Ho", 4);
    relay.forwardToken("la", 4);
    relay.forwardToken("old", 3); // a late piece of an older request: the panel drops it
    relay.forwardDone(4);
    relay.forwardError("falló", 5);
    relay.dismissPanel();
    ASSERT_TRUE(test::waitUntil([&] { return panel.calls.size() == 7; }));
    EXPECT_EQ(panel.methods(),
              (QStringList{"translateShow", "translateToken", "translateToken", "translateToken",
                           "translateDone", "translateError", "translateDismiss"}));
    // gen travels as qint64, and dismiss carries a null QVariant like cancel.
    const QVariantList arguments{
        QVariantMap{{"text", "texto"}, {"mode", "spelling"}, {"source", "editor"}},
        QVariantMap{{"token", "Ho"}, {"gen", qint64(4)}},
        QVariantMap{{"token", "la"}, {"gen", qint64(4)}},
        QVariantMap{{"token", "old"}, {"gen", qint64(3)}},
        QVariantMap{{"gen", qint64(4)}},
        QVariantMap{{"message", "falló"}, {"gen", qint64(5)}},
        QVariant(),
    };
    for (int i = 0; i < arguments.size(); ++i)
        EXPECT_EQ(panel.calls[i].arguments, arguments[i]) << i;
    // Replies go only to the panel.
    EXPECT_TRUE(notes->calls.isEmpty());
}

TEST_F(TranslationRelayTest, ARequestWithoutTheMainEngineFailsAtOnceOnThePanel) {
    // Gone in both ways: first the engine's end, then the host's end itself.
    for (int round = 0; round < 2; ++round) {
        if (round == 0)
            notes.reset();
        else
            notesHost.reset();
        // Cleared so each round sees only its own replies.
        panel.calls.clear();
        relay.cancel();
        // cancel and acceptToEditor give the panel nothing. Only the translation request is
        // answered with an error, carrying the request's gen of 7 so the panel can match it.
        relay.acceptToEditor("x");
        relay.requestTranslation(
            {"hello", TranslationDirection::enToEs, TranslateMode::Translate, "", 7});
        ASSERT_TRUE(test::waitUntil([&] { return !panel.calls.isEmpty(); })) << round;
        EXPECT_EQ(panel.methods(), QStringList{"translateError"}) << round;
        EXPECT_EQ(panel.calls[0].arguments,
                  (QVariantMap{{"message", "Translation failed. Try again."}, {"gen", qint64(7)}}))
            << round;
    }
}

// Sends made while there is no channel are dropped, not kept for a channel that comes later.
TEST_F(TranslationRelayTest, SendsWithoutChannelsAreDroppedNotQueued) {
    relay.notesChannel = nullptr;
    relay.panelChannel = nullptr;
    relay.requestTranslation(
        {"hello", TranslationDirection::enToEs, TranslateMode::Translate, "", 1});
    relay.cancel();
    relay.acceptToEditor("x");
    relay.showEditorText("x", TranslateMode::Translate);
    relay.forwardToken("x", 1);
    relay.forwardDone(1);
    relay.forwardError("x", 1);
    relay.dismissPanel();

    relay.notesChannel = notesHost.get();
    relay.panelChannel = &panelHost;
    relay.cancel();
    relay.dismissPanel();
    ASSERT_TRUE(test::waitUntil([&] { return !notes->calls.isEmpty() && !panel.calls.isEmpty(); }));
    // Drains anything still queued, so a send kept from before the pointers came back would show
    // up below.
    test::runQueuedEvents();
    // Only the sends made after the pointers were restored arrive.
    EXPECT_EQ(notes->methods(), QStringList{"headlessTranslateCancel"});
    EXPECT_EQ(panel.methods(), QStringList{"translateDismiss"});
}
