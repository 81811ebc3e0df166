#include "app/common/ToastService.h"
#include "app/core/engine/AppEngine.h"
#include "app/core/engine/EntryPoints.h"

#include "platform/fake/MemoryKeyValueStore.h"
#include "platform/fake/RecordingUrlOpener.h"
#include "platform/fake/TempAppDirectories.h"

#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace zorvik;

TEST(EntryPointsTest, EveryEntryPointIsFoundByNameAndBuildsItsRootView) {
    TempAppDirectories directories;
    MemoryKeyValueStore preferences, defaults;
    RecordingUrlOpener opener;
    PlatformServices services{&directories, &preferences, &defaults, nullptr, &opener, {"1.0", "1"}};
    ASSERT_EQ(EntryPoints::names(), (QStringList{"main", "translateMain", "clipboardMain"}));
    for (const QString& name : EntryPoints::names()) {
        QQuickWindow window;
        AppEngine engine(&window, services);
        const EntryPoints::EntryPoint run = EntryPoints::find(name);
        ASSERT_TRUE(run) << name.toStdString();
        run(engine);
        ASSERT_NE(engine.rootItem(), nullptr) << name.toStdString();
        EXPECT_EQ(engine.rootItem()->parentItem(), window.contentItem());
        // Every window draws its engine's toasts: one without an overlay drops them.
        ToastService& toasts = ToastService::instance(engine);
        toasts.showError("shown");
        EXPECT_TRUE(toasts.active()) << name.toStdString();
    }
    EXPECT_FALSE(EntryPoints::find("Main"));
}
