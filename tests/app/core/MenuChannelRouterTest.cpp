/*
 * Checks MenuChannelRouter, which answers each host call on an engine's channel by running the
 * handler registered under that method name. Every host call gets a null success reply: for an
 * unknown method, a handler that throws, or a future that fails. The reply is sent only once the
 * handler's future has finished. Handlers belong to one engine; a second addHandler replaces the
 * first, and a handler may remove or replace itself while it runs. invoke goes the other way: it
 * calls the host and turns the answer into a value, a ChannelException, or a
 * MissingImplementationException.
 */
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/channels/ChannelException.h"
#include "app/core/channels/MissingImplementationException.h"
#include "app/core/engine/AppEngine.h"
#include "channel/MethodChannel.h"
#include "ground/async/FailedFuture.h"

#include "support/FutureWait.h"

#include <QPromise>
#include <gtest/gtest.h>

using namespace zorvik;
using zorvik::test::runQueuedEvents;
using zorvik::test::waitFor;
using zorvik::test::waitUntil;

namespace {

// An engine without a window, with the host's end of its channel.
struct EngineFixture {
    // The engine has no window and default platform services. The host end is named with the
    // router's channel name, so the two ends match.
    AppEngine engine{nullptr, PlatformServices{}};
    MethodChannel host{MenuChannelRouter::kChannelName};
    // Linking joins the host end to the engine's channel, so a call made on one reaches the
    // other's handler.
    EngineFixture() { MethodChannel::link(host, engine.channel()); }

    // The router is looked up per engine; the last test shows that repeated lookups give the same
    // object.
    MenuChannelRouter& router() { return MenuChannelRouter::instance(engine); }

    // Sends the call and waits until the reply callback has run. If waitUntil gives up, the
    // expectation fails and an error result stands in for the reply, so the caller's own checks
    // fail rather than reading an empty optional.
    MethodResult call(const QString& method, const QVariant& args = {}) {
        std::optional<MethodResult> result;
        host.invokeMethod(method, args, [&](const MethodResult& r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(MethodResult::error("timeout"));
    }
};

// The handler bumps the referenced count and returns a ready future, so the reply follows at once.
// The count must outlive the registration, because it is captured by reference.
MenuChannelRouter::Handler counting(int& count) {
    return [&count](const MethodCall&) {
        ++count;
        return QtFuture::makeReadyFuture();
    };
}

} // namespace

TEST(MenuChannelRouterTest, EveryHostCallIsAnsweredWithNull) {
    EngineFixture f;
    int ran = 0;
    f.router().addHandler("known", counting(ran));
    for (const QString method : {"known", "nobodyRegisteredThis"}) {
        const MethodResult r = f.call(method, QVariantMap{{"x", 1}});
        EXPECT_TRUE(r.isSuccess()) << method.toStdString();
        // A null reply is a success whose value is an invalid QVariant.
        EXPECT_FALSE(r.value.isValid()) << method.toStdString();
    }
    // Only "known" ran a handler; the unregistered method was still answered, with no handler run.
    EXPECT_EQ(ran, 1);
}

TEST(MenuChannelRouterTest, ASecondRegistrationReplacesTheFirstAndRemovalSilencesIt) {
    EngineFixture f;
    int first = 0, second = 0;
    f.router().addHandler("m", counting(first));
    f.router().addHandler("m", counting(second));
    f.call("m");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    f.router().removeHandler("m");
    // Removing a name that was never registered is allowed and must not throw.
    f.router().removeHandler("neverRegistered");
    // After removal the call is still answered with success, but no handler runs, so second stays
    // at 1.
    EXPECT_TRUE(f.call("m").isSuccess());
    EXPECT_EQ(second, 1);
}

// The close path of every controller: its handler removes (or replaces) its own registration.
// The running handler must outlive that; its captures are destroyed only once it has returned.
TEST(MenuChannelRouterTest, AHandlerMayRemoveOrReplaceItsOwnRegistration) {
    // The sentinel sets its flag when destroyed. The handler's closure holds the only shared_ptr
    // to it, so the flag shows when the closure itself is destroyed.
    struct Sentinel {
        bool* destroyed;
        ~Sentinel() { *destroyed = true; }
    };
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "remove");
        EngineFixture f;
        static bool destroyed;
        static bool destroyedWhileRunning;
        int replacement = 0;
        MenuChannelRouter& router = f.router();
        auto sentinel = std::make_shared<Sentinel>(&destroyed);
        destroyed = destroyedWhileRunning = false;
        router.addHandler("close", [&router, &replacement, replace,
                                    sentinel = std::move(sentinel)](const MethodCall&) {
            if (replace)
                router.addHandler("close", counting(replacement));
            else
                router.removeHandler("close");
            // Only statics from here on: in the fault, this closure is already gone.
            destroyedWhileRunning = destroyed;
            return QtFuture::makeReadyFuture();
        });
        // Once the reply arrives the closure is gone (destroyed is true), but it was still alive
        // at the point where it removed or replaced its own registration.
        EXPECT_TRUE(f.call("close").isSuccess());
        EXPECT_FALSE(destroyedWhileRunning);
        EXPECT_TRUE(destroyed);
        // With replace, the second call reaches the new counting handler once; with remove,
        // nothing runs.
        f.call("close");
        EXPECT_EQ(replacement, replace ? 1 : 0);
    }
}

TEST(MenuChannelRouterTest, AFailingHandlerStillGetsANullReply) {
    EngineFixture f;
    // This handler throws before returning any future, and the next one returns a future that
    // fails. Both must still produce a null success reply.
    f.router().addHandler("throws", [](const MethodCall&) -> QFuture<void> {
        throw std::runtime_error("sync failure");
    });
    f.router().addHandler(
        "fails", [](const MethodCall&) { return failedFuture(QStringLiteral("async failure")); });
    for (const QString method : {"throws", "fails"}) {
        const MethodResult r = f.call(method);
        EXPECT_TRUE(r.isSuccess()) << method.toStdString();
        EXPECT_FALSE(r.value.isValid()) << method.toStdString();
    }
}

TEST(MenuChannelRouterTest, TheReplyWaitsUntilTheHandlerHasFinished) {
    EngineFixture f;
    // The promise is held through a shared_ptr so the copyable closure and the test share it; the
    // test finishes it later.
    auto promise = std::make_shared<QPromise<void>>();
    f.router().addHandler("slow", [promise](const MethodCall&) {
        promise->start();
        return promise->future();
    });
    std::optional<MethodResult> result;
    f.host.invokeMethod("slow", {}, [&](const MethodResult& r) { result = r; });
    // Pending events are delivered, but the handler's future is still unfinished, so no reply may
    // have arrived yet.
    runQueuedEvents();
    EXPECT_FALSE(result.has_value());
    // Finishing the promise finishes the handler's future, and only then does the router send its
    // reply.
    promise->finish();
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
}

TEST(MenuChannelRouterTest, EnginesKeepSeparateRoutersAndHandlers) {
    EngineFixture a, b;
    EXPECT_EQ(&a.router(), &MenuChannelRouter::instance(a.engine));
    EXPECT_NE(&a.router(), &b.router());
    int ranA = 0;
    a.router().addHandler("m", counting(ranA));
    // The call on b reaches only b's router, which has no "m", so a's handler never runs.
    b.call("m");
    EXPECT_EQ(ranA, 0);
    EXPECT_FALSE(b.router().hasHandler("m"));
}

TEST(MenuChannelRouterTest, InvokeReportsTheHostsAnswer) {
    EngineFixture f;
    // The host answers with a list, an error with code and message, or notImplemented for anything
    // else, covering the three outcomes invoke maps.
    f.host.setMethodCallHandler([](const MethodCall& call, const MethodChannel::Reply& reply) {
        if (call.method == "hotkeysGet")
            reply(MethodResult::success(QVariantList{1, 2}));
        else if (call.method == "openUrl")
            reply(MethodResult::error("BAD_ARGS", "openUrl requiere una URL válida"));
        else
            reply(MethodResult::notImplemented());
    });

    QFuture<QVariant> ok = f.router().invoke("hotkeysGet");
    ASSERT_TRUE(waitFor(ok));
    // The expected list is built with qint64 because that is the type the values arrive as after
    // the round trip.
    EXPECT_EQ(ok.result(), QVariant(QVariantList{qint64(1), qint64(2)}));

    QFuture<QVariant> bad = f.router().invoke("openUrl", 5);
    ASSERT_TRUE(waitFor(bad));
    // result() rethrows the exception stored in the future; the host's error arrives as a
    // ChannelException carrying the same code and message.
    try {
        bad.waitForFinished();
        bad.result();
        FAIL() << "expected an error";
    } catch (const ChannelException& e) {
        EXPECT_EQ(e.code(), "BAD_ARGS");
        EXPECT_EQ(e.message(), "openUrl requiere una URL válida");
    }

    QFuture<QVariant> missing = f.router().invoke("quit");
    ASSERT_TRUE(waitFor(missing));
    // A notImplemented answer becomes a MissingImplementationException.
    EXPECT_THROW(missing.result(), MissingImplementationException);
}
