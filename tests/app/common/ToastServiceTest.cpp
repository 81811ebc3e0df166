/*
 * Checks a ToastService that keeps one current toast. The show call chosen sets the toast's
 * message, background colour, duration and whether it sits at the top. Each toast gets its own
 * serial, so a remove call for an older serial leaves the newer toast in place. A show call before
 * attachOverlay, or after detachOverlay, is dropped and emits nothing. ToastService::instance
 * hands out one service per AppEngine.
 */
#include "app/common/ToastService.h"
#include "app/core/engine/AppEngine.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

using namespace zorvik;

// One row per show call, with the colour, duration and placement it must produce. Only the error
// toast lasts longer (3000 ms against 2000), and only showInfo with true as its second argument
// places the toast at the top.
TEST(ToastServiceTest, EachKindHasItsColourDurationAndPlace) {
    struct Case {
        const char* kind;
        std::function<void(ToastService&)> show;
        QColor background;
        int durationMs;
        bool showAtTop;
    };
    const Case cases[] = {
        {"success", [](ToastService& t) { t.showSuccess("m"); }, QColor(0xB6, 0x25, 0xF7, 230),
         2000, false},
        {"error", [](ToastService& t) { t.showError("m"); }, QColor(0xF4, 0x43, 0x36, 230), 3000,
         false},
        {"warning", [](ToastService& t) { t.showWarning("m"); }, QColor(0xFF, 0x98, 0x00, 230),
         2000, false},
        {"info", [](ToastService& t) { t.showInfo("m"); }, QColor(0x21, 0x96, 0xF3, 230), 2000,
         false},
        {"info at top", [](ToastService& t) { t.showInfo("m", true); },
         QColor(0x21, 0x96, 0xF3, 230), 2000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh service for each row keeps an earlier toast from leaking into the next row.
        // attachOverlay must come first, or the show call is dropped, as the last-but-one test
        // shows.
        ToastService toasts;
        toasts.attachOverlay();
        c.show(toasts);
        ASSERT_TRUE(toasts.active());
        EXPECT_EQ(toasts.message(), "m");
        // rgba() includes the alpha channel, so the alpha of 230 must match as well as the colour.
        EXPECT_EQ(toasts.background().rgba(), c.background.rgba());
        EXPECT_EQ(toasts.duration(), c.durationMs);
        EXPECT_EQ(toasts.showAtTop(), c.showAtTop);
    }
}

TEST(ToastServiceTest, ANewToastReplacesTheCurrentOneAndAStaleRemovalLeavesItAlone) {
    ToastService toasts;
    toasts.attachOverlay();
    QSignalSpy changes(&toasts, &ToastService::currentChanged);

    toasts.showSuccess("first");
    const int first = toasts.serial();
    toasts.showError("second");
    const int second = toasts.serial();
    EXPECT_NE(first, second);
    EXPECT_EQ(toasts.message(), "second");

    // The serial of "first" is no longer current, so the call neither clears the toast nor emits;
    // the count stays at 2, one for each show.
    toasts.remove(first); // the replaced toast's timer ends
    EXPECT_TRUE(toasts.active());
    EXPECT_EQ(toasts.message(), "second");
    EXPECT_EQ(changes.count(), 2);

    toasts.remove(second);
    EXPECT_FALSE(toasts.active());
    toasts.remove(second); // a second call of the same callback
    // 3 is the two shows plus the one real removal; repeating the remove for a serial already gone
    // emits nothing more.
    EXPECT_EQ(changes.count(), 3);
}

TEST(ToastServiceTest, AToastBeforeTheWindowHasContentIsDropped) {
    ToastService toasts;
    QSignalSpy changes(&toasts, &ToastService::currentChanged);
    toasts.showError("too early");
    EXPECT_FALSE(toasts.active());
    // The dropped toast neither becomes current nor emits currentChanged.
    EXPECT_EQ(changes.count(), 0);

    toasts.attachOverlay();
    toasts.showInfo("shown");
    EXPECT_TRUE(toasts.active());

    toasts.detachOverlay(); // the window's content went away
    toasts.showInfo("dropped");
    EXPECT_FALSE(toasts.active());
}

TEST(ToastServiceTest, EachEngineHasItsOwnService) {
    AppEngine a(nullptr, PlatformServices{});
    AppEngine b(nullptr, PlatformServices{});
    // Repeated lookups on one engine give the same object, and a second engine gets a different
    // one.
    EXPECT_EQ(&ToastService::instance(a), &ToastService::instance(a));
    EXPECT_NE(&ToastService::instance(a), &ToastService::instance(b));
}
