/*
 * Tests MainWindow against in-memory platform fakes, a fake desktop watcher and a manual clock.
 * The fixture fills PlatformServices with fakes, hands the window a watcher it owns, and registers
 * one stay-on-top tool window as a panel. Each test first calls awake(), which wires the two
 * relays and starts the engine. It then moves the keyboard focus with showKey() or activate() and
 * checks visibility, the stay-on-top flag and pending clock timers. callFromApp drives host
 * methods from the App side and sorts each answer into an Outcome.
 */
#include "runner/windows/MainWindow.h"

#include "support/ManualClock.h"

#include "app/core/channels/ChannelException.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/channels/MissingImplementationException.h"
#include "app/core/engine/AppEngine.h"
#include "platform/fake/FakeDesktopWatcher.h"
#include "platform/fake/MemoryKeyValueStore.h"
#include "platform/fake/RecordingUrlOpener.h"
#include "platform/fake/TempAppDirectories.h"
#include "runner/relays/TelemetryRelay.h"
#include "runner/relays/TranslationRelay.h"
#include "runner/windows/EngineHost.h"
#include "support/FutureWait.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;
using test::waitUntil;

namespace {

// What the App's caller sees of a host answer.
struct Outcome {
    // NoAnswer is the default, so the empty Outcome returned when the future never finishes reads
    // as no answer.
    enum Kind { Value, Error, NotImplemented, NoAnswer } kind = NoAnswer;
    QVariant value;
    QString code;
    QString message;
};

// Waits on the router's future with test::waitFor and converts its result or exception into an
// Outcome; exceptions other than the two caught ones escape to the test.
Outcome callFromApp(AppEngine& engine, const QString& method, const QVariant& arguments = {}) {
    const QFuture<QVariant> future = MenuChannelRouter::instance(engine).invoke(method, arguments);
    if (!test::waitFor(future))
        return {};
    // future.result() rethrows the exception the future finished with, so the catch clauses below
    // sort failed answers by type.
    try {
        return {Outcome::Value, future.result(), {}, {}};
    } catch (const ChannelException& e) {
        return {Outcome::Error, {}, e.code(), e.message()};
    } catch (const MissingImplementationException&) {
        return {Outcome::NotImplemented, {}, {}, {}};
    }
}

// Takes the keyboard focus inside the window and records what reaches it.
class KeyRecorder : public QQuickItem {
public:
    explicit KeyRecorder(QQuickItem* parent) : QQuickItem(parent) {}
    QList<int> keys;

protected:
    // Every key press is recorded, including presses of the modifier keys themselves, so tests
    // check membership rather than the whole list.
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        platform.directories = &directories;
        platform.preferences = &preferences;
        platform.userDefaults = &userDefaults;
        platform.urlOpener = &opener;
        auto watcher = std::make_unique<FakeDesktopWatcher>();
        // The raw pointer is taken before ownership moves into the window; it stays usable while
        // the window lives.
        desktop = watcher.get();
        window = std::make_unique<MainWindow>(platform, std::move(watcher), clock);
        // Registering this window through setPanels is what lets the focus move to it without
        // hiding the main window.
        panel.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        window->setPanels({&panel});
    }

    // The leading handlers are placed ahead of the window's own methods in the main chain.
    bool wake(const QList<HostMethodHandler>& leading = {}) {
        return window->awake(translation, telemetry, leading);
    }

    bool showKey() {
        window->show();
        window->requestActivate();
        // Returns false if the focus never arrives within waitUntil's timeout, so callers can
        // ASSERT on it.
        return waitUntil([&] { return QGuiApplication::focusWindow() == window.get(); });
    }

    static bool activate(QWindow& other) {
        other.show();
        other.requestActivate();
        return waitUntil([&] { return QGuiApplication::focusWindow() == &other; });
    }

    bool keptAbove() const { return window->flags().testFlag(Qt::WindowStaysOnTopHint); }

    TempAppDirectories directories;
    MemoryKeyValueStore preferences;
    MemoryKeyValueStore userDefaults;
    RecordingUrlOpener opener;
    PlatformServices platform;
    test::ManualClock clock;
    TranslationRelay translation;
    TelemetryRelay telemetry;
    QWindow panel;
    FakeDesktopWatcher* desktop = nullptr;
    // Declared last, so it is destroyed first, before the fakes and relays it points to.
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(MainWindowTest, AwakeGivesTheRelaysTheNotesChannelAndStartsTheMainEngine) {
    ASSERT_TRUE(wake());
    EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(keptAbove());
    EXPECT_EQ(window->minimumSize(), QSize(900, 600));
    ASSERT_NE(window->methodChannel(), nullptr);
    EXPECT_EQ(translation.notesChannel, window->methodChannel());
    EXPECT_EQ(telemetry.notesChannel, window->methodChannel());
    EXPECT_EQ(window->engineHost()->entryPoint(), "main");
    EXPECT_TRUE(waitUntil([&] { return window->engineHost()->isReady(); }));
}

TEST_F(MainWindowTest, TheMainChainAsksTheLeadingHandlersFirstThenItsOwnMethods) {
    QStringList asked;
    // Records every method it sees but answers only hotkeysGet; returning false passes every other
    // call on down the chain.
    const HostMethodHandler hotkeys = [&](const MethodCall& call,
                                          const MethodChannel::Reply& answer) {
        asked << call.method;
        if (call.method != "hotkeysGet")
            return false;
        answer(MethodResult::success(QStringLiteral("hot keys")));
        return true;
    };
    ASSERT_TRUE(wake({hotkeys}));
    // The App asks for the update state as it starts; the table below begins after that.
    ASSERT_TRUE(waitUntil([&] { return asked.contains("updateState"); }));
    // Drops the updateState call the App makes at startup, so asked matches the table exactly.
    asked.clear();
    QSignalSpy quit(window.get(), &MainWindow::quitRequested);
    AppEngine& app = window->engineHost()->engine();

    const struct {
        const char* method;
        QVariant arguments;
        Outcome::Kind kind;
        QVariant value;
    } rows[] = {
        {"hotkeysGet", {}, Outcome::Value, "hot keys"},
        {"headlessDismissPanel", {}, Outcome::Value, {}},
        {"openUrl", QStringLiteral("https://example.org/"), Outcome::Value, {}},
        {"openUrl", QVariant(qint64(42)), Outcome::Error, {}},
        {"openUrl", QStringLiteral("file:///etc/passwd"), Outcome::Error, {}},
        {"updateState", {}, Outcome::NotImplemented, {}},
        {"agentsVisibilityGet", {}, Outcome::NotImplemented, {}},
        {"clipboardHidePanel", {}, Outcome::NotImplemented, {}},
        {"translateRequest",
         QVariantMap{{"text", "a"}, {"direction", "auto"}},
         Outcome::NotImplemented,
         {}},
        {"quit", {}, Outcome::Value, {}},
    };
    QStringList methods;
    // asked must equal methods afterwards, which shows the leading handler saw every call in
    // order, including those the window answered or left unimplemented.
    for (const auto& row : rows) {
        methods << row.method;
        const Outcome outcome = callFromApp(app, row.method, row.arguments);
        EXPECT_EQ(outcome.kind, row.kind) << row.method;
        EXPECT_EQ(outcome.value, row.value) << row.method;
        // Both error rows, the integer argument and the file URL, expect the same code and
        // message.
        if (row.kind == Outcome::Error) {
            EXPECT_EQ(outcome.code, "BAD_ARGS") << row.method;
            EXPECT_EQ(outcome.message, "openUrl requiere una URL válida") << row.method;
        }
    }
    EXPECT_EQ(asked, methods);
    // Of the three openUrl calls, only the one that succeeded reached the opener.
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl("https://example.org/")});
    EXPECT_EQ(quit.count(), 1);
}

TEST_F(MainWindowTest, ControlWithAHorizontalArrowHidesItAndStillReachesThePage) {
    ASSERT_TRUE(wake());
    // Parented to the content item, so the window owns and deletes it.
    auto* recorder = new KeyRecorder(window->contentItem());
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool hides;
    } rows[] = {
        {Qt::Key_Right, Qt::MetaModifier, true},
        {Qt::Key_Left, Qt::MetaModifier, true},
        {Qt::Key_Right, Qt::MetaModifier | Qt::AltModifier, true},
        {Qt::Key_Right, Qt::NoModifier, false},
        {Qt::Key_Left, Qt::ControlModifier, false},
        {Qt::Key_Up, Qt::MetaModifier, false},
    };
    for (const auto& row : rows) {
        // Shown again on every row because the rows that hide leave the window hidden.
        ASSERT_TRUE(showKey());
        recorder->forceActiveFocus();
        recorder->keys.clear();
        QTest::keyClick(window.get(), row.key, row.modifiers);
        // The click also presses and releases the modifiers themselves.
        EXPECT_TRUE(recorder->keys.contains(row.key)) << row.key << " " << row.modifiers;
        // Meta with Left or Right, with or without Alt, hides the window; no modifier, Control, or
        // Meta with Up do not. In every row the key still reaches the page.
        EXPECT_EQ(window->isVisible(), !row.hides) << row.key << " " << row.modifiers;
    }
}

TEST_F(MainWindowTest, LosingKeyToAPanelKeepsItAndToAnythingElseHidesIt) {
    ASSERT_TRUE(wake());
    ASSERT_TRUE(showKey());
    ASSERT_TRUE(activate(panel));
    // Flushes queued reactions to the focus change before checking the window stayed.
    test::runQueuedEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(keptAbove());

    // Takes the focus back so it can be lost to a window that is not a panel.
    ASSERT_TRUE(showKey());
    QWindow other;
    ASSERT_TRUE(activate(other));
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }));
}

TEST_F(MainWindowTest, ADialogOfTheAppLowersItUntilTheDialogHasClosed) {
    ASSERT_TRUE(wake());
    ASSERT_TRUE(showKey());
    QWindow dialog;
    dialog.setFlags(Qt::Dialog);
    ASSERT_TRUE(activate(dialog));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(keptAbove());
    const std::chrono::milliseconds poll(MainWindow::kFileDialogPollMs);
    // The clock is manual, so timers fire only on advance; one timer still pending after three
    // intervals shows the poll rescheduling itself while the dialog is open.
    clock.advance(3 * poll); // the poll keeps waiting meanwhile
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(keptAbove());
    EXPECT_EQ(clock.pendingCount(), 1);

    dialog.hide();
    test::runQueuedEvents();
    // Closing the dialog restores nothing by itself; the next poll tick raises the window,
    // refocuses it and leaves no timer pending.
    EXPECT_FALSE(keptAbove()); // not before the next poll
    clock.advance(poll);
    EXPECT_TRUE(keptAbove());
    EXPECT_TRUE(waitUntil(
        [&] { return window->isVisible() && QGuiApplication::focusWindow() == window.get(); }));
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(MainWindowTest, SwitchingDesktopHidesIt) {
    ASSERT_TRUE(wake());
    ASSERT_TRUE(showKey());
    desktop->switchDesktop();
    // Checked without waiting, so the fake's switchDesktop must hide the window before it returns.
    EXPECT_FALSE(window->isVisible());
}
