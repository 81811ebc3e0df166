/*
 * Tests a linked pair of MethodChannels. invokeMethod queues a call for the peer's handler, and
 * the handler answers through a Reply that hands a MethodResult to the caller's callback. The
 * cases cover ordering, a missing handler, a peer destroyed before or after calls, a throwing
 * handler, a repeated reply, and arguments the codec cannot encode. Because delivery is queued,
 * the tests wait with waitUntil before checking results.
 */
#include "channel/MethodChannel.h"

#include "support/FutureWait.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;
using zorvik::test::waitUntil;

TEST(MethodChannelTest, CallsAndRepliesArriveThroughTheEventLoopInOrder) {
    MethodChannel host("com.zorvik.app/menu");
    MethodChannel app("com.zorvik.app/menu");
    MethodChannel::link(host, app);
    QStringList received;
    app.setMethodCallHandler([&](const MethodCall& call, const MethodChannel::Reply& reply) {
        received << call.method;
        // The handler echoes the "n" argument, so each answer identifies its call.
        reply(MethodResult::success(call.arguments.toMap().value("n")));
    });
    QList<qint64> answers;
    for (int n = 0; n < 5; ++n)
        host.invokeMethod(QString("m%1").arg(n), QVariantMap{{"n", n}},
                          [&](const MethodResult& r) { answers << r.value.toLongLong(); });
    // This check runs right after the loop: nothing may have reached the handler yet, because
    // calls are delivered only once the event loop runs.
    EXPECT_TRUE(received.isEmpty()) << "delivery must be queued, never a direct call";
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 5; }));
    // Both the calls and the replies must keep the order in which the five calls were made.
    EXPECT_EQ(received, (QStringList{"m0", "m1", "m2", "m3", "m4"}));
    EXPECT_EQ(answers, (QList<qint64>{0, 1, 2, 3, 4}));
}

TEST(MethodChannelTest, WithoutHandlerTheCallIsNotImplemented) {
    MethodChannel host("c"), app("c");
    MethodChannel::link(host, app);
    std::optional<MethodResult> result;
    // With no handler set on the peer, the caller still gets an answer, marked as not implemented.
    host.invokeMethod("anything", {}, [&](const MethodResult& r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->isNotImplemented());
}

TEST(MethodChannelTest, ASendToAGonePeerIsDropped) {
    MethodChannel host("c");
    auto app = std::make_unique<MethodChannel>("c");
    MethodChannel::link(host, *app);
    int handled = 0;
    app->setMethodCallHandler([&](const MethodCall&, const MethodChannel::Reply& reply) {
        ++handled;
        reply(MethodResult::success());
    });
    host.invokeMethod("queuedBeforeDeath");
    // Destroying the peer after the first call was queued shows that a queued call is dropped
    // rather than handled.
    app.reset();
    host.invokeMethod("afterDeath");
    std::optional<MethodResult> result;
    host.invokeMethod("withCallback", {}, [&](const MethodResult& r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    // handled stays 0 for all three calls, the link is gone, and the call with a callback gets
    // kClosedCode.
    EXPECT_EQ(handled, 0);
    EXPECT_FALSE(host.hasPeer());
    EXPECT_EQ(result->errorCode, MethodChannel::kClosedCode);
}

TEST(MethodChannelTest, PendingCallsFailWhenThePeerGoesBeforeAnswering) {
    MethodChannel host("c");
    auto app = std::make_unique<MethodChannel>("c");
    MethodChannel::link(host, *app);
    MethodChannel::Reply kept;
    app->setMethodCallHandler([&](const MethodCall&, const MethodChannel::Reply& reply) {
        kept = reply; // answers later, but the engine goes first
    });
    std::optional<MethodResult> result;
    host.invokeMethod("slow", {}, [&](const MethodResult& r) { result = r; });
    // Waiting until the handler has stored its Reply ensures the call reached the peer before the
    // peer is destroyed.
    ASSERT_TRUE(waitUntil([&] { return bool(kept); }));
    app.reset();
    kept(MethodResult::success()); // the reply of a gone channel must not crash
    // The pending call must already have failed, with no further wait on the event loop.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->errorCode, MethodChannel::kClosedCode);
}

TEST(MethodChannelTest, AThrowingHandlerAnswersAnErrorAndASecondAnswerIsIgnored) {
    MethodChannel host("c"), app("c");
    MethodChannel::link(host, app);
    app.setMethodCallHandler([](const MethodCall& call, const MethodChannel::Reply& reply) {
        if (call.method == "twice") {
            reply(MethodResult::success(1));
            reply(MethodResult::success(2));
            return;
        }
        // An exception from the handler becomes an error result whose message is the exception
        // text, "boom".
        throw std::runtime_error("boom");
    });
    QList<MethodResult> results;
    host.invokeMethod("throws", {}, [&](const MethodResult& r) { results << r; });
    host.invokeMethod("twice", {}, [&](const MethodResult& r) { results << r; });
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    // One more event-loop pass gives a second reply to "twice" the chance to arrive; the size
    // check below shows that it is ignored.
    QCoreApplication::processEvents();
    EXPECT_TRUE(results[0].isError());
    EXPECT_EQ(results[0].errorMessage, QVariant("boom"));
    // The first reply wins, and its int 1 arrives as a qint64.
    EXPECT_EQ(results[1].value, QVariant(qint64(1)));
    EXPECT_EQ(results.size(), 2);
}

TEST(MethodChannelTest, AValueTheChannelCannotCarryFailsTheCall) {
    MethodChannel host("c"), app("c");
    MethodChannel::link(host, app);
    std::optional<MethodResult> result;
    // QDateTime cannot be encoded, so the call fails at once with kBadMessageCode; the result is
    // checked without waiting.
    host.invokeMethod("m", QDateTime::currentDateTime(),
                      [&](const MethodResult& r) { result = r; });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->errorCode, MethodChannel::kBadMessageCode);
}
