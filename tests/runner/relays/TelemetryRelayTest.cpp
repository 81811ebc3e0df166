/*
 * Checks that TelemetryRelay::track sends each event as a telemetryEvent call on notesChannel. The
 * send happens only after the caller returns to the event loop, and events keep their call order.
 * The channel must be present both when track is called and when the queued send runs; an event
 * missing it at either point is dropped.
 */
#include "runner/relays/TelemetryRelay.h"

#include "support/RecordingChannel.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;
using test::RecordingChannel;

namespace {

class TelemetryRelayTest : public ::testing::Test {
protected:
    // Linked in the constructor so each test starts with a connected host and recording end.
    TelemetryRelayTest() { MethodChannel::link(*notesHost, notes.channel); }

    TelemetryRelay relay;
    // Held by unique_ptr so a test can destroy the host mid-test.
    std::unique_ptr<MethodChannel> notesHost =
        std::make_unique<MethodChannel>(QStringLiteral("com.zorvik.app/menu"));
    RecordingChannel notes;
};

} // namespace

TEST_F(TelemetryRelayTest, EventsReachTheMainEngineAfterTheCallerInCallOrder) {
    relay.notesChannel = notesHost.get();
    relay.track("mic_toggled", {{"muted", "true"}});
    relay.track("stat_ring_hovered", {});
    relay.track("mic_toggled", {{"muted", "false"}});
    EXPECT_TRUE(notes.calls.isEmpty()) << "the send must wait for the caller's turn to end";
    ASSERT_TRUE(test::waitUntil([&] { return notes.calls.size() == 3; }));
    EXPECT_EQ(notes.methods(), QStringList(3, "telemetryEvent"));
    EXPECT_EQ(notes.calls[0].arguments,
              (QVariantMap{{"name", "mic_toggled"}, {"props", QVariantMap{{"muted", "true"}}}}));
    EXPECT_EQ(notes.calls[1].arguments,
              (QVariantMap{{"name", "stat_ring_hovered"}, {"props", QVariantMap{}}}));
    EXPECT_EQ(notes.calls[2].arguments.toMap().value("props"), (QVariantMap{{"muted", "false"}}));
}

TEST_F(TelemetryRelayTest, AnEventWithoutALiveChannelAtEitherStepIsDropped) {
    // Tracked before the window set the channel: dropped, although the channel exists by the
    // time the queued step runs. The next event shows what got through.
    relay.track("early", {});
    relay.notesChannel = notesHost.get();
    relay.track("after", {});
    ASSERT_TRUE(test::waitUntil([&] { return !notes.calls.isEmpty(); }));
    // One more pass lets a wrongly kept "early" event arrive before the count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(notes.calls.size(), 1);
    EXPECT_EQ(notes.calls[0].arguments.toMap().value("name"), "after");

    // Tracked while the channel exists, which then goes before the queued send.
    relay.track("orphan", {});
    // Destroying the host makes relay.notesChannel null, which the last check shows. "orphan" was
    // queued with the channel present and finds it gone; "gone" is tracked with no channel at all.
    notesHost.reset();
    relay.track("gone", {});
    QCoreApplication::processEvents();
    // Two passes give any queued send room to run before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(notes.calls.size(), 1);
    EXPECT_TRUE(relay.notesChannel.isNull());
}
