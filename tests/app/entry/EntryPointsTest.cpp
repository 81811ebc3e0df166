#include "app/entry/EntryPoints.h"
#include "app/common/ToastService.h"
#include "app/core/engine/AppEngine.h"
#include "app/entry/App.h"

#include "platform/fake/MemoryKeyValueStore.h"
#include "platform/fake/RecordingUrlOpener.h"
#include "platform/fake/TempAppDirectories.h"
#include "support/FakeModelRuntime.h"
#include "support/FutureWait.h"
#include "support/ManualClock.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zorvik;
using test::waitUntil;

namespace {

struct Platform {
    TempAppDirectories directories;
    MemoryKeyValueStore preferences, defaults;
    RecordingUrlOpener opener;
    PlatformServices services{&directories, &preferences, &defaults,
                              nullptr,      &opener,      {"1.0", "1"}};
};

} // namespace

TEST(EntryPointsTest, EveryEntryPointIsFoundByNameAndBuildsItsRootView) {
    Platform platform;
    ASSERT_EQ(App::entryPointNames(), (QStringList{"main", "translateMain", "clipboardMain"}));
    for (const QString& name : App::entryPointNames()) {
        SCOPED_TRACE(name.toStdString());
        QQuickWindow window;
        std::unique_ptr<AppEngine> engine = App::createEngine(&window, platform.services);
        ASSERT_TRUE(App::run(name, *engine));
        ASSERT_TRUE(waitUntil([&] { return engine->rootItem() != nullptr; }));
        EXPECT_EQ(engine->rootItem()->parentItem(), window.contentItem());
        // Every window draws its engine's toasts: one without an overlay drops them.
        ToastService& toasts = ToastService::instance(*engine);
        toasts.showError("shown");
        EXPECT_TRUE(toasts.active());
    }
    EXPECT_FALSE(EntryPoints::find("Main"));
}

TEST(EntryPointsTest, AnUnknownEntryPointFailsAndSaysSo) {
    Platform platform;
    std::unique_ptr<AppEngine> engine = App::createEngine(nullptr, platform.services);
    QSignalSpy failed(engine.get(), &AppEngine::startFailed);
    EXPECT_FALSE(App::run("Main", *engine));
    EXPECT_EQ(failed.count(), 1);
}

// The main entry point waits for the model runtime without blocking, then goes on in order.
TEST(EntryPointsTest, MainBuildsItsViewOnlyOnceTheModelRuntimeHasSettled) {
    Platform platform;
    test::ManualClock clock;
    QQuickWindow window;
    std::unique_ptr<AppEngine> engine = App::createEngine(&window, platform.services);
    engine->setClock(clock);
    auto runtime = std::make_shared<test::FakeModelRuntime>(platform.directories.appDataDir());
    runtime->script.holdInitialize = true;
    engine->services().putPermanent<ModelRuntime>(runtime);

    ASSERT_TRUE(App::run("main", *engine));
    test::runQueuedEvents();
    EXPECT_EQ(engine->rootItem(), nullptr);

    clock.advance(std::chrono::milliseconds(5000));
    ASSERT_TRUE(waitUntil([&] { return engine->rootItem() != nullptr; }));
    EXPECT_FALSE(engine->services().isRegistered<ModelRuntime>());
}
