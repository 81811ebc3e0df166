/*
 * Tests the status menu popup that StatusMenu builds over StatusMenuModel. The fixture wires real
 * tool views (system monitor, agent usage, brightness row, keyboard lock row) to fakes and a
 * manual clock. A MainWindowPresenter drives a plain QWindow, and a MethodChannel is linked to a
 * recording channel that captures what the menu sends to the app. Opening the menu refreshes the
 * views and the model; closing stops the monitor's sampling and lets go of painting resources.
 * StatusMenuPopup's placement and sizing helpers, and StatusMenuLine's drawing, are tested without
 * the fixture.
 */
#include "runner/status/StatusMenu.h"

#include "platform/fake/FakeDdcDisplays.h"
#include "platform/fake/FakeDisplayGamma.h"
#include "platform/fake/FakeFrontmostApplication.h"
#include "platform/fake/FakeInputGrab.h"
#include "platform/fake/MemoryKeyValueStore.h"
#include "runner/menu/AgentUsageMenuView.h"
#include "runner/menu/BrightnessMenuItemView.h"
#include "runner/menu/InputLockMenuItemView.h"
#include "runner/menu/SystemMonitorMenuView.h"
#include "runner/menu/ToggleSwitch.h"
#include "runner/status/MainWindowPresenter.h"
#include "runner/status/StatusMenuLine.h"
#include "runner/status/StatusMenuModel.h"
#include "runner/tools/ExternalDisplayBrightness.h"
#include "runner/tools/InputLockController.h"
#include "support/HotkeyRig.h"
#include "support/ManualClock.h"
#include "support/PaintingResidue.h"
#include "support/QStringPrinter.h"
#include "support/RecordingChannel.h"
#include "support/RecordingUsageProvider.h"

#include <QImage>
#include <QSlider>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace zorvik;

namespace {

class StatusMenuTest : public ::testing::Test {
protected:
    // The channel is linked, configs loaded and defaults seeded before the usage view and the menu
    // are created, so those values are in place when the views or the first open read them.
    StatusMenuTest() {
        MethodChannel::link(host, notes.channel);
        rig.manager.loadConfigs();
        userDefaults.values.insert("agentUsage.authorized.v2", true);
        userDefaults.values.insert("agentUsage.expanded.v1", false);
        // A stored brightness of 0.4 appears as the slider value 400 once the menu opens.
        userDefaults.values.insert("externalBrightness.v1", 0.4);
        // One external display, so the brightness tool has a display to act on.
        ddc.displays = {1};
        AgentUsageMenuView::Dependencies usageParts;
        usageParts.userDefaults = &userDefaults;
        usageParts.provider = std::make_unique<test::RecordingUsageProvider>(usageFetches);
        usageParts.track = [](const QString&, const QMap<QString, QString>&) {};
        usage = std::make_unique<AgentUsageMenuView>(std::move(usageParts));
        // The first callback returns the channel the menu sends app commands over, the second
        // counts microphone toggles, and the last passes the chosen target to the lock controller.
        // The two in between are left empty.
        menu = std::make_unique<StatusMenu>(
            model,
            StatusMenuPopup::Views{monitor.get(), usage.get(), brightnessRow.get(), lockRow.get()},
            presenter,
            StatusMenu::Commands{[this] { return &host; },
                                 [this] { ++micToggles; },
                                 {},
                                 {},
                                 [this](InputLockTarget target) { inputLock.toggleLock(target); }});
    }

    // The anchor is the tray icon's rectangle; the popup is expected just below it at (100, 24).
    void openMenu() { menu->open(QRect(100, 0, 24, 24)); }

    // Members are built in declaration order and destroyed in reverse. The tools therefore exist
    // before the rows and the model that use them, and the menu, declared last, is destroyed
    // first.
    test::HotkeyRig rig;
    MemoryKeyValueStore userDefaults;
    MemoryKeyValueStore preferences;
    FakeDisplayGamma gamma;
    FakeDdcDisplays ddc;
    ExternalDisplayBrightness brightness{gamma, ddc, userDefaults};
    FakeInputGrab grab;
    InputLockController inputLock{grab, rig.manager, [](const QString&, const QString&) {}};
    test::ManualClock monitorClock;
    std::unique_ptr<SystemMonitorMenuView> monitor =
        std::make_unique<SystemMonitorMenuView>(nullptr, monitorClock);
    std::unique_ptr<BrightnessMenuItemView> brightnessRow =
        std::make_unique<BrightnessMenuItemView>(brightness);
    std::unique_ptr<InputLockMenuItemView> lockRow = std::make_unique<InputLockMenuItemView>(
        InputLockTarget::keyboard, "Lock Keyboard for Cleaning", inputLock);
    std::shared_ptr<test::RecordingUsageProvider::Record> usageFetches =
        std::make_shared<test::RecordingUsageProvider::Record>();
    std::unique_ptr<AgentUsageMenuView> usage;
    // The trackpad callback asks the lock controller, and mute always reads false.
    StatusMenuModel model{{&rig.manager, &preferences,
                           [this] { return inputLock.activeLock() == InputLockTarget::trackpad; },
                           [] { return false; }}};
    QWindow mainWindow;
    FakeFrontmostApplication frontmost;
    // The presenter's screen callback always reports a 1500 by 900 area.
    MainWindowPresenter presenter{mainWindow, frontmost, [](quint32) {},
                                  [] { return std::optional<QRect>(QRect(0, 0, 1500, 900)); }};
    MethodChannel host{QStringLiteral("com.zorvik.app/menu")};
    test::RecordingChannel notes;
    int micToggles = 0;
    std::unique_ptr<StatusMenu> menu;
};

} // namespace

TEST_F(StatusMenuTest, OpeningBringsTheToolsUpToDateAndClosingStopsTheMonitor) {
    openMenu();
    ASSERT_TRUE(menu->isOpen());
    // While open, the monitor keeps exactly one timer pending on the manual clock.
    EXPECT_EQ(monitorClock.pendingCount(), 1) << "sampling every second while open";
    EXPECT_EQ(brightnessRow->slider()->value(), 400) << "the stored brightness, not applied";
    EXPECT_EQ(usageFetches->fetches, QList<bool>{false}) << "a routine usage fetch";
    EXPECT_EQ(menu->popup().line(StatusCommand::toggleMainWindow)->title(), "Show");
    EXPECT_EQ(menu->popup().line(StatusCommand::toggleMainWindow)->keyText(), "⇧⌘Space");
    const QPoint origin = menu->popup().pos();
    EXPECT_EQ(origin, QPoint(100, 24)) << "right below the tray icon";

    // Escape on the popup closes the menu, and the monitor's pending timer goes with it.
    QTest::keyClick(&menu->popup(), Qt::Key_Escape);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(monitorClock.pendingCount(), 0);

    // With the window shown, reopening turns the title to "Hide", so opening passes the current
    // window visibility to the model.
    mainWindow.show();
    openMenu();
    EXPECT_EQ(menu->popup().line(StatusCommand::toggleMainWindow)->title(), "Hide");
}

// The menu's painting starts pool threads, loads fonts and caches the style's pixmaps (stood in
// for by a painting sure to fill the font cache): closing lets go of them, where Qt would wake
// the app for them over the next 40 s.
TEST_F(StatusMenuTest, ClosingEndsWhatThePaintingLeftRunning) {
    openMenu();
    test::PaintingResidue::paint();
    // These asserts confirm the residue exists before closing, so the expectations after Escape
    // test what closing does.
    ASSERT_GT(test::PaintingResidue::poolThreads(), 0);
    ASSERT_TRUE(test::PaintingResidue::fontCacheTimerRuns());

    QTest::keyClick(&menu->popup(), Qt::Key_Escape);
    EXPECT_TRUE(test::PaintingResidue::poolThreadsEndSoon());
    EXPECT_FALSE(test::PaintingResidue::fontCacheTimerRuns());
    EXPECT_FALSE(test::PaintingResidue::pixmapCached());
}

// An empty successful fetch is completed first so the usage rows exist. A click on the centre of
// the claude-code row then expands it.
TEST_F(StatusMenuTest, UsageRowsOpeningGrowThePopupInPlace) {
    openMenu();
    usageFetches->complete(UsageFetchResult::success(AgentUsage{}));
    const int closedHeight = menu->popup().height();
    const QRect claudeRow = usage->agentRowFrames().value("claude-code");
    ASSERT_TRUE(claudeRow.isValid());
    QTest::mouseClick(usage.get(), Qt::LeftButton, {}, claudeRow.center());
    ASSERT_TRUE(usage->isExpanded());
    EXPECT_TRUE(menu->isOpen()) << "no close and reopen";
    EXPECT_GT(menu->popup().height(), closedHeight);
    const StatusMenuLine* quit = menu->popup().line(StatusCommand::quit);
    // The quit line's bottom plus the margin equals the popup height, so the popup grew to hold
    // every line.
    EXPECT_EQ(quit->mapTo(&menu->popup(), QPoint(0, quit->height())).y() +
                  StatusMenuPopup::kVerticalMargin,
              menu->popup().height())
        << "down to the last line, nothing scrolled away";
}

// Each command is sent with the window hidden. The window must be visible right after perform, and
// the call to the app is awaited because it arrives later. The recorded calls are cleared so each
// loop sees only its own method.
TEST_F(StatusMenuTest, CommandsForTheAppShowTheHiddenWindowFirst) {
    for (const auto& [command, method] : {std::pair{StatusCommand::exportAllNotes, "exportAll"},
                                          std::pair{StatusCommand::importNotes, "import"},
                                          std::pair{StatusCommand::openSettings, "openSettings"}}) {
        SCOPED_TRACE(method);
        mainWindow.hide();
        notes.calls.clear();
        menu->perform(command);
        EXPECT_TRUE(mainWindow.isVisible());
        ASSERT_TRUE(test::waitUntil([&] { return !notes.calls.isEmpty(); }));
        EXPECT_EQ(notes.methods(), QStringList{method});
        EXPECT_FALSE(notes.calls[0].arguments.isValid()) << "sent without arguments";
    }
    menu->perform(StatusCommand::exportAllNotes);
    EXPECT_TRUE(mainWindow.isVisible()) << "a visible window is left as it is";
}

// Choosing the mute line closes the menu and calls the toggle callback once.
TEST_F(StatusMenuTest, ChoosingALineClosesTheMenuThenActs) {
    openMenu();
    StatusMenuLine* mute = menu->popup().line(StatusCommand::muteMicrophone);
    QTest::mouseClick(mute, Qt::LeftButton);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(micToggles, 1);

    openMenu();
    QTest::mouseClick(menu->popup().line(StatusCommand::trackpadLock), Qt::LeftButton);
    // A click on the trackpad line neither closes the menu nor acts.
    EXPECT_TRUE(menu->isOpen()) << "the trackpad line is a label";
}

TEST_F(StatusMenuTest, KeyboardSwitchClosesTheMenuBeforeTheLockStarts) {
    openMenu();
    QTest::mouseClick(lockRow->toggle(), Qt::LeftButton);
    EXPECT_FALSE(menu->isOpen());
    // The lock is not active until the next event loop turn, which starts only after the menu has
    // closed.
    EXPECT_FALSE(inputLock.activeLock()) << "the lock waits for the next turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(inputLock.activeLock(), InputLockTarget::keyboard);
    // Releasing the lock leaves the fake grab free before the fixture is torn down.
    inputLock.unlock();
}

// Worked cases for a 320 by 600 popup. At the bottom the popup sits above the icon: 1056 - 600 =
// 456. At the right edge x is pulled back to 1920 - 320 = 1600. A 1-pixel pointer at y 300 places
// it below at 301, since 301 + 600 fits. At y 500 neither side fits, so y is clamped to 1080 - 600
// = 480.
TEST(StatusMenuPopupTest, PopupSitsNextToTheIconInsideTheScreen) {
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(320, 600);
    struct Case {
        const char* name;
        QRect anchor;
        QPoint origin;
    };
    const Case cases[] = {
        {"tray at the top", {1500, 0, 24, 24}, {1500, 24}},
        {"tray at the bottom", {1500, 1056, 24, 24}, {1500, 456}},
        {"icon at the right edge", {1900, 0, 20, 24}, {1600, 24}},
        {"pointer high on the screen", {10, 300, 1, 1}, {10, 301}},
        {"no room above or below", {10, 500, 1, 1}, {10, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StatusMenuPopup::placement(c.anchor, size, screen), c.origin);
    }
}

// Content that fits grows by the bar value in height (500 → 512, 756 → 768). Taller content is
// capped at the screen height and widened by the bar (320 → 332).
TEST(StatusMenuPopupTest, ContentTallerThanTheScreenScrollsInsideIt) {
    const QRect screen(0, 0, 1024, 768);
    const int bar = 12;
    EXPECT_EQ(StatusMenuPopup::fittedSize({320, 500}, screen, bar), QSize(320, 512));
    EXPECT_EQ(StatusMenuPopup::fittedSize({320, 756}, screen, bar), QSize(320, 768));
    EXPECT_EQ(StatusMenuPopup::fittedSize({320, 1100}, screen, bar), QSize(332, 768))
        << "as high as the screen, with room for the scroll bar";
}

TEST(StatusMenuLineTest, ALongTitleStopsBeforeItsKeyEquivalent) {
    const QString key = QStringLiteral("⌃⌥⌘P");
    // The key text alone is rendered first, then the long title with the same key, so the two
    // images can be compared column by column.
    StatusMenuLine line(false);
    line.setFixedWidth(StatusMenuPopup::kWidth);
    line.resize(StatusMenuPopup::kWidth, StatusMenuLine::kHeight);
    line.setContent(QString(), key, false);
    const QImage keyOnly = line.grab().toImage();
    line.setContent(QStringLiteral("Trackpad locked — press ⌃⌥⌘P to unlock"), key, false);
    const QImage both = line.grab().toImage();

    // The key's columns, from its first ink on, hold nothing but the key.
    int keyStart = keyOnly.width();
    // The key starts at the first column where some pixel differs from the background in column 0
    // of the same row.
    for (int x = 0; x < keyOnly.width() && keyStart == keyOnly.width(); ++x)
        for (int y = 0; y < keyOnly.height(); ++y)
            if (keyOnly.pixel(x, y) != keyOnly.pixel(0, y)) {
                keyStart = x;
                break;
            }
    ASSERT_LT(keyStart, keyOnly.width());
    // Comparison begins 4 pixels before the key's first ink, so the title must leave at least that
    // gap and draw nothing over the key.
    for (int x = keyStart - 4; x < both.width(); ++x)
        for (int y = 0; y < both.height(); ++y)
            ASSERT_EQ(both.pixel(x, y), keyOnly.pixel(x, y)) << "title ink at x " << x;
}
