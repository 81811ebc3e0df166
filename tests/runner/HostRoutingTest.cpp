#include "runner/AppDelegate.h"

#include "app/core/channels/ChannelException.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/channels/MissingImplementationException.h"
#include "app/core/engine/AppEngine.h"
#include "runner/windows/EngineHost.h"
#include "support/FutureWait.h"
#include "support/LaunchedApp.h"

#include <gtest/gtest.h>

using namespace zorvik;

namespace {

enum class Answer { Null, Value, BadArgs, NotImplemented, Failed };

Answer callFromApp(AppEngine& engine, const QString& method, const QVariant& arguments) {
    const QFuture<QVariant> future = MenuChannelRouter::instance(engine).invoke(method, arguments);
    if (!test::waitFor(future))
        return Answer::Failed;
    try {
        return future.result().isNull() ? Answer::Null : Answer::Value;
    } catch (const ChannelException& e) {
        return e.code() == "BAD_ARGS" ? Answer::BadArgs : Answer::Failed;
    } catch (const MissingImplementationException&) {
        return Answer::NotImplemented;
    }
}

} // namespace

// Which engine's chain takes which method, with the application as it starts.
TEST(HostRoutingTest, EachEngineTakesOnlyItsOwnMethods) {
    test::LaunchedApp app;
    ASSERT_TRUE(app.launch());
    AppDelegate& delegate = app.delegate;

    enum Engine { Main, Clipboard, Translate };
    const struct {
        Engine engine;
        const char* method;
        QVariant arguments;
        Answer answer;
    } rows[] = {
        {Main, "updateState", {}, Answer::Null},
        {Clipboard, "updateState", {}, Answer::Null},
        {Translate, "updateState", {}, Answer::Null},
        {Translate, "updateCheck", {}, Answer::Null}, // the translate panel's badge
        {Main, "hotkeysGet", {}, Answer::Value},
        {Main, "agentsVisibilityGet", {}, Answer::Value},
        {Main, "headlessDismissPanel", {}, Answer::Null},
        {Main, "headlessTranslateDone", QVariantMap{{"gen", 1}}, Answer::Null},
        {Main, "openUrl", QVariant(qint64(1)), Answer::BadArgs},
        {Main, "openUrl", QStringLiteral("javascript:alert(1)"), Answer::BadArgs},
        {Main, "clipboardHidePanel", {}, Answer::NotImplemented},
        {Main, "translateCancel", {}, Answer::NotImplemented},
        {Clipboard, "quit", {}, Answer::NotImplemented},
        {Clipboard, "hotkeysGet", {}, Answer::NotImplemented},
        {Clipboard, "agentsVisibilityGet", {}, Answer::NotImplemented},
        {Clipboard, "headlessDismissPanel", {}, Answer::NotImplemented},
        {Clipboard, "translateCancel", {}, Answer::NotImplemented},
        {Translate, "quit", {}, Answer::NotImplemented},
        {Translate, "hotkeysGet", {}, Answer::NotImplemented},
        {Translate, "headlessTranslateToken", {}, Answer::NotImplemented},
        {Translate, "clipboardHidePanel", {}, Answer::NotImplemented},
    };
    for (const auto& row : rows) {
        EngineHost* host = row.engine == Main        ? delegate.mainEngine()
                           : row.engine == Clipboard ? delegate.clipboardEngine()
                                                     : delegate.translateEngine();
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(callFromApp(host->engine(), row.method, row.arguments), row.answer)
            << host->entryPoint().toStdString() << " " << row.method;
    }
}
