#include "runner/AppDelegate.h"

#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/features/translate_shortcut/presentation/TranslateShortcutController.h"
#include "runner/windows/EngineHost.h"
#include "support/FutureWait.h"
#include "support/LaunchedApp.h"
#include "support/QStringPrinter.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace zorvik;

// The assembled application: what the main engine sends for the panel reaches the translate
// panel's own engine, through the relay the delegate wires.
TEST(TranslationRelayAppTest, MainEngineRepliesReachTheTranslatePanel) {
    test::LaunchedApp app;
    ASSERT_TRUE(app.launch());
    AppDelegate& delegate = app.delegate;
    // The main engine builds its handlers once its model runtime has settled.
    ASSERT_TRUE(test::waitUntil([&] { return delegate.mainEngine()->isReady(); }));
    // The launch shows the main window active; the panel's own show comes after that.
    ASSERT_TRUE(
        test::waitUntil([&] { return QGuiApplication::focusWindow() == delegate.mainWindow(); }));
    MenuChannelRouter& main = MenuChannelRouter::instance(delegate.mainEngine()->engine());
    auto& panel =
        delegate.translateEngine()->engine().services().find<TranslateShortcutController>();

    ASSERT_TRUE(test::waitFor(
        main.invoke("headlessShowEditorText", QVariantMap{{"text", "hola mi amigo"}})));
    ASSERT_TRUE(test::waitUntil([&] { return panel.original() == QString("hola mi amigo"); }));
    EXPECT_EQ(panel.source(), TranslateShortcutController::Source::Editor);
    EXPECT_EQ(panel.direction(), TranslationDirection::esToEn);
    // The panel's own request meets no model in a fresh home; its answer must be in before the
    // frames below, or it would land after them.
    ASSERT_TRUE(test::waitUntil(
        [&] { return panel.status() == TranslateShortcutController::Status::Error; }));

    const qint64 gen = panel.generation();
    main.invoke("headlessTranslateToken", QVariantMap{{"token", "Hello "}, {"gen", gen}});
    main.invoke("headlessTranslateToken", QVariantMap{{"token", "stale"}, {"gen", gen - 1}});
    main.invoke("headlessTranslateToken", QVariantMap{{"token", "my friend"}, {"gen", gen}});
    main.invoke("headlessTranslateDone", QVariantMap{{"gen", gen}});
    // The tokens may show before the end of the answer is handled.
    ASSERT_TRUE(test::waitUntil([&] {
        return panel.status() == TranslateShortcutController::Status::Result;
    })) << int(panel.status())
        << " " << panel.output().toStdString();
    EXPECT_EQ(panel.output(), "Hello my friend");
}
