#include "runner/channel/HostMethodRouter.h"

#include "support/RecordingChannel.h"

#include <gtest/gtest.h>

using namespace zorvik;

namespace {

// A handler that owns the given methods and answers with its own name.
HostMethodHandler owning(const QString& name, const QStringList& methods, QStringList& asked) {
    return [name, methods, &asked](const MethodCall& call, const MethodChannel::Reply& answer) {
        asked << name;
        if (!methods.contains(call.method))
            return false;
        answer(MethodResult::success(name));
        return true;
    };
}

} // namespace

TEST(HostMethodRouterTest, TheFirstHandlerThatTakesTheMethodAnswersAndNoneMeansNotImplemented) {
    MethodChannel host(QStringLiteral("com.zorvik.app/menu"));
    test::RecordingChannel app;
    MethodChannel::link(host, app.channel);
    QStringList asked;
    HostMethodRouter chain;
    chain.add(owning("first", {"a"}, asked));
    chain.add(owning("second", {"a", "b"}, asked));
    chain.install(host);

    const struct {
        const char* method;
        QStringList asked;
        QVariant answer; // null: not implemented
    } cases[] = {
        {"a", {"first"}, "first"},
        {"b", {"first", "second"}, "second"},
        {"c", {"first", "second"}, {}},
    };
    for (const auto& c : cases) {
        asked.clear();
        const auto result = app.call(c.method);
        ASSERT_TRUE(result) << c.method;
        EXPECT_EQ(asked, c.asked) << c.method;
        if (c.answer.isNull()) {
            EXPECT_TRUE(result->isNotImplemented()) << c.method;
        } else {
            ASSERT_TRUE(result->isSuccess()) << c.method;
            EXPECT_EQ(result->value, c.answer) << c.method;
        }
    }
}

TEST(HostMethodRouterTest, TheInstalledChainIsTheOneOfInstallTime) {
    MethodChannel host(QStringLiteral("com.zorvik.app/menu"));
    test::RecordingChannel app;
    MethodChannel::link(host, app.channel);
    QStringList asked;
    HostMethodRouter chain;
    chain.install(host);
    chain.add(owning("late", {"a"}, asked));

    const auto result = app.call("a");
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isNotImplemented());
    EXPECT_TRUE(asked.isEmpty());
}
