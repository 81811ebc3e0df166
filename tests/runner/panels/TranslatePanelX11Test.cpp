#include "runner/panels/TranslatePanelController.h"

#include "platform/fake/MemoryKeyValueStore.h"
#include "platform/fake/TempAppDirectories.h"
#include "platform/linux/X11FrontmostApplication.h"
#include "runner/panels/TranslatePanelWindow.h"
#include "runner/relays/TelemetryRelay.h"
#include "runner/relays/TranslationRelay.h"
#include "runner/windows/EngineHost.h"
#include "support/FutureWait.h"
#include "support/X11WindowActivation.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace zorvik;
using test::waitUntil;

namespace {

// Keeps the focus notices of every window but the notes window from the toolkit, as a loaded
// machine delays the panel's at its first show: the notes window has lost the focus, the toolkit
// hears of no window of its own taking it and calls the app inactive, while the window manager
// has made the panel active.
class SlowFocusIn : public QAbstractNativeEventFilter {
public:
    explicit SlowFocusIn(WId notes) : notes_(notes) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != QByteArrayView("xcb_generic_event_t"))
            return false;
        const auto* event = static_cast<xcb_generic_event_t*>(message);
        return (event->response_type & 0x7f) == XCB_FOCUS_IN &&
               reinterpret_cast<const xcb_focus_in_event_t*>(event)->event != notes_;
    }

private:
    WId notes_;
};

} // namespace

TEST(TranslatePanelX11Test, ShownFromTheNotesWindowItStaysUpThoughTheFocusIsSlowToMove) {
    TempAppDirectories directories;
    MemoryKeyValueStore preferences;
    PlatformServices platform;
    platform.directories = &directories;
    platform.preferences = &preferences;
    platform.userDefaults = &preferences;
    TranslationRelay relay;
    TelemetryRelay telemetry;
    X11FrontmostApplication frontmost;
    TranslatePanelController::Actions actions;
    actions.ownWindowActive = [&frontmost] {
        const std::optional<FrontmostApplicationInfo> app = frontmost.current();
        return app && app->isThisApplication();
    };
    TranslatePanelController controller(platform, relay, telemetry, std::move(actions));
    ASSERT_TRUE(controller.initialize());
    ASSERT_TRUE(waitUntil([&] { return controller.engineHost()->isReady(); }, 20'000));

    QWindow notes;
    notes.setTitle("Notes");
    notes.resize(800, 600);
    ASSERT_TRUE(test::showActive(notes, frontmost));
    controller.mainWindow = &notes;

    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        SlowFocusIn slow(notes.winId());
        QCoreApplication::instance()->installNativeEventFilter(&slow);
        controller.showPanel(false);
        // Long past the toolkit's wait for a focus to come.
        waitUntil([&] { return !controller.panelWindow()->isVisible(); }, 2000);
        QCoreApplication::instance()->removeNativeEventFilter(&slow);
        QTest::qWait(500);
        EXPECT_TRUE(controller.panelWindow()->isVisible());
        controller.hidePanel(QStringLiteral("test"));
        ASSERT_TRUE(test::showActive(notes, frontmost));
    }
}
