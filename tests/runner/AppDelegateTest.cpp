#include "runner/AppDelegate.h"

#include "runner/panels/ClipboardPanelController.h"
#include "runner/panels/TranslatePanelController.h"
#include "runner/windows/EngineHost.h"
#include "support/FutureWait.h"
#include "support/LaunchedApp.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace zorvik;

// Many users never open one panel or the other: an idle app holds neither view until the
// panel first shows.
TEST(AppDelegateTest, EachPanelsViewWaitsForItsFirstShow) {
    test::LaunchedApp app;
    ASSERT_TRUE(app.launch());
    AppDelegate& delegate = app.delegate;
    ASSERT_TRUE(
        test::waitUntil([&] { return QGuiApplication::focusWindow() == delegate.mainWindow(); }));
    test::waitUntil([] { return false; }, 300); // what follows the first frame has run

    EXPECT_FALSE(delegate.clipboardEngine()->isReady());
    EXPECT_FALSE(delegate.translateEngine()->isReady());
    delegate.clipboardPanel()->showPanel();
    EXPECT_TRUE(delegate.clipboardEngine()->isReady());
    EXPECT_FALSE(delegate.translateEngine()->isReady());
    delegate.translatePanel()->showPanel(false);
    EXPECT_TRUE(delegate.translateEngine()->isReady());
}
