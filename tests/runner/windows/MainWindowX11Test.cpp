#include "runner/windows/EngineHost.h"
#include "runner/windows/MainWindow.h"

#include "app/common/ToastService.h"
#include "app/core/engine/AppEngine.h"
#include "platform/fake/MemoryKeyValueStore.h"
#include "platform/fake/RecordingUrlOpener.h"
#include "platform/fake/TempAppDirectories.h"
#include "platform/linux/X11DesktopWatcher.h"
#include "platform/linux/X11EventSource.h"
#include "runner/relays/TelemetryRelay.h"
#include "runner/relays/TranslationRelay.h"
#include "support/FutureWait.h"
#include "support/XvfbSession.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;
using test::waitUntil;
using test::XvfbSession;

namespace {

QString hexId(WId id) {
    return QStringLiteral("0x%1").arg(quint64(id), 8, 16, QLatin1Char('0'));
}

QString xprop(WId id, const QString& property) {
    return XvfbSession::run("xprop", {"-id", hexId(id), property});
}

// The client windows the window manager lists (wmctrl -l), which leaves out withdrawn ones.
bool managed(WId id) {
    return XvfbSession::run("wmctrl", {"-l"}).contains(hexId(id));
}

bool above(WId id) {
    return xprop(id, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE");
}

// A key combination pressed as a person does: down, held a moment, up.
void press(const QString& combo) {
    XvfbSession::run("xdotool", {"keydown", combo});
    QTest::qWait(120);
    XvfbSession::run("xdotool", {"keyup", combo});
}

WId activeWindow() {
    const QString out = XvfbSession::run("xprop", {"-root", "_NET_ACTIVE_WINDOW"});
    return WId(out.section('#', 1).trimmed().toULongLong(nullptr, 16));
}

// The main window on the private X server with the window manager, and one floating panel.
class MainWindowX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        platform.directories = &directories;
        platform.preferences = &preferences;
        platform.userDefaults = &userDefaults;
        platform.urlOpener = &opener;
        XvfbSession::run("wmctrl", {"-n", "2"});
        XvfbSession::run("wmctrl", {"-s", "0"});
        window =
            std::make_unique<MainWindow>(platform, std::make_unique<X11DesktopWatcher>(events));
        panel.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        panel.resize(400, 300);
        window->setPanels({&panel});
        ASSERT_TRUE(window->awake(translation, telemetry, {}));
        ASSERT_TRUE(waitUntil([&] { return window->engineHost()->isReady(); }));
        window->setGeometry(100, 100, 1000, 700);
        ASSERT_TRUE(showKey());
    }

    void TearDown() override { XvfbSession::run("wmctrl", {"-s", "0"}); }

    // Left button down at a point of the window, six slow moves by the step, then up.
    void drag(QPoint from, QPoint step) {
        const QString id = QString::number(window->winId());
        XvfbSession::run("xdotool", {"mousemove", "--window", id, QString::number(from.x()),
                                     QString::number(from.y())});
        XvfbSession::run("xdotool", {"mousedown", "1"});
        for (int i = 1; i <= 6; ++i) {
            QTest::qWait(120);
            XvfbSession::run("xdotool", {"mousemove_relative", "--", QString::number(step.x()),
                                         QString::number(step.y())});
        }
        QTest::qWait(30);
        XvfbSession::run("xdotool", {"mouseup", "1"});
    }

    bool showKey() {
        window->show();
        window->raise();
        window->requestActivate();
        // A loaded machine can take seconds to map a window and move the focus.
        return waitUntil(
            [&] {
                return QGuiApplication::focusWindow() == window.get() &&
                       activeWindow() == window->winId();
            },
            15000);
    }

    TempAppDirectories directories;
    MemoryKeyValueStore preferences;
    MemoryKeyValueStore userDefaults;
    RecordingUrlOpener opener;
    PlatformServices platform;
    X11EventSource events;
    TranslationRelay translation;
    TelemetryRelay telemetry;
    QWindow panel;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(MainWindowX11Test, ItIsAFramelessWindowKeptAboveTheOthers) {
    const WId id = window->winId();
    EXPECT_TRUE(above(id));
    EXPECT_TRUE(xprop(id, "WM_NORMAL_HINTS").contains("minimum size: 900 by 600"));
    // Motif hints: flags, functions, decorations, ...; the decorations flag set, none given.
    const QStringList motif = xprop(id, "_MOTIF_WM_HINTS").section('=', 1).split(',');
    ASSERT_GE(motif.size(), 3);
    EXPECT_TRUE(motif[0].trimmed().toUInt(nullptr, 16) & 0x2);
    EXPECT_EQ(motif[2].trimmed().toUInt(nullptr, 16), 0u);
}

TEST_F(MainWindowX11Test, SwitchingToAnotherDesktopHidesIt) {
    const WId id = window->winId();
    XvfbSession::run("wmctrl", {"-s", "1"});
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    XvfbSession::run("wmctrl", {"-s", "0"});
    QTest::qWait(200);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(managed(id)) << "hidden by the app, not only by the desktop switch";
}

TEST_F(MainWindowX11Test, APanelTakingTheFocusLeavesItOnScreen) {
    panel.show();
    panel.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == panel.winId(); }));
    QTest::qWait(600); // longer than the toolkit's grace time for a focus that moves away
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(managed(window->winId()));
    panel.hide();
}

// The status menu is such a popup, opened over the window without being one of its panels.
TEST_F(MainWindowX11Test, APopupOfTheAppTakingTheFocusLeavesItOnScreen) {
    QWindow popup;
    popup.setFlags(Qt::Popup);
    popup.setGeometry(300, 300, 320, 400);
    popup.show();
    popup.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &popup; }));
    QTest::qWait(600); // longer than the toolkit's grace time for a focus that moves away
    EXPECT_TRUE(window->isVisible());
    popup.hide();
}

TEST_F(MainWindowX11Test, AnotherApplicationTakingTheFocusHidesIt) {
    QProcess peer;
    peer.start("xmessage", {"-name", "zorvikpeer", "-geometry", "+300+300", "peer"});
    ASSERT_TRUE(peer.waitForStarted());
    const QString found = XvfbSession::run(
        "xdotool", {"search", "--sync", "--onlyvisible", "--classname", "zorvikpeer"});
    const QString peerId = found.section('\n', 0, 0).trimmed();
    ASSERT_FALSE(peerId.isEmpty());
    XvfbSession::run("xdotool", {"windowactivate", "--sync", peerId});
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    peer.terminate();
    peer.waitForFinished(3000);
}

TEST_F(MainWindowX11Test, ADialogOfTheAppComesAboveItUntilItCloses) {
    const WId id = window->winId();
    QWindow dialog;
    dialog.setFlags(Qt::Dialog);
    dialog.resize(300, 200);
    dialog.show();
    dialog.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == dialog.winId(); }));
    EXPECT_TRUE(waitUntil([&] { return !above(id); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(managed(id));

    dialog.hide();
    EXPECT_TRUE(waitUntil([&] { return above(id) && activeWindow() == id; }));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowX11Test, DraggingTheBackgroundMovesIt) {
    const QPoint start = window->position();
    const QString id = QString::number(window->winId());
    XvfbSession::run("xdotool", {"mousemove", "--window", id, "40", "40"});
    XvfbSession::run("xdotool", {"mousedown", "1"});
    // Slow enough that the toolkit reports the focus lost to the window manager's grab.
    for (int step = 1; step <= 6; ++step) {
        QTest::qWait(200);
        XvfbSession::run("xdotool", {"mousemove_relative", "--", "20", "10"});
    }
    QTest::qWait(30);
    XvfbSession::run("xdotool", {"mouseup", "1"});
    EXPECT_TRUE(waitUntil([&] { return window->position() - start == QPoint(120, 60); }))
        << (window->position() - start).x() << "," << (window->position() - start).y();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == window.get(); }));
}

TEST_F(MainWindowX11Test, AClickOnTheBackgroundLeavesItShownWhereItIs) {
    const QPoint start = window->position();
    const QString id = QString::number(window->winId());
    // One xdotool plays the click while the app is busy waiting for it, so the app reads the
    // press with the release already behind it: a window move asked for on that press would
    // reach the window manager with the button up and run on, holding the keyboard.
    XvfbSession::run("xdotool", {"mousemove", "--window", id, "40", "40", "mousedown", "1", "sleep",
                                 "0.1", "mouseup", "1"});
    QTest::qWait(1000);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(managed(window->winId()));
    EXPECT_EQ(activeWindow(), window->winId());
    EXPECT_EQ(window->position(), start);
}

TEST_F(MainWindowX11Test, SwipingAToastAwayLeavesItWhereItIs) {
    window->engineHost()->engine().services().find<ToastService>().showInfo("Swipe me away");
    QTest::qWait(600); // slid in
    const QPoint start = window->position();
    // The toast sits centred, 20 above the bottom edge.
    drag({window->width() / 2, window->height() - 40}, {20, 0});
    QTest::qWait(500);
    EXPECT_EQ(window->position(), start);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowX11Test, ADragInTheOverviewCardLeavesItWhereItIs) {
    press("ctrl+k");
    XvfbSession::run("xdotool", {"type", "--delay", "20", "Overview of a note"});
    press("ctrl+s");
    QTest::qWait(500);
    press("ctrl+f");
    XvfbSession::run("xdotool", {"type", "--delay", "20", "Overview"});
    QTest::qWait(800);
    press("ctrl+1");
    press("ctrl+o");
    QTest::qWait(800); // faded in
    const QPoint start = window->position();
    // The card's left padding: 16 in from the window, the text 24 further.
    drag({28, 240}, {20, 10});
    QTest::qWait(500);
    EXPECT_EQ(window->position(), start);
    // The same drag on the background above the card still moves the window.
    drag({500, 72}, {20, 10});
    EXPECT_TRUE(waitUntil([&] { return window->position() - start == QPoint(120, 60); }))
        << (window->position() - start).x() << "," << (window->position() - start).y();
}
