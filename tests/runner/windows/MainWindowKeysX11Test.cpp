#include "runner/windows/EngineHost.h"
#include "runner/windows/MainWindow.h"

#include "app/common/ToastService.h"
#include "app/core/engine/AppEngine.h"
#include "app/db/AppDatabase.h"
#include "app/features/notes/presentation/controllers/NoteCardFocus.h"
#include "app/features/notes/presentation/controllers/SearchNotesController.h"
#include "app/features/notes/presentation/search/SearchResultsModel.h"
#include "app/shell/HomeController.h"
#include "platform/fake/MemoryKeyValueStore.h"
#include "platform/fake/RecordingUrlOpener.h"
#include "platform/fake/TempAppDirectories.h"
#include "platform/linux/DetectableAutoRepeat.h"
#include "platform/linux/X11DesktopWatcher.h"
#include "platform/linux/X11EventSource.h"
#include "runner/relays/TelemetryRelay.h"
#include "runner/relays/TranslationRelay.h"
#include "support/AppProcess.h"
#include "support/FutureWait.h"
#include "support/QStringPrinter.h"
#include "support/XvfbSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;
using test::waitUntil;
using test::XvfbSession;

namespace {

// Keeps the event loop running for a while, as the app does while a person holds a key.
void settle(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

WId activeWindow() {
    const QString out = XvfbSession::run("xprop", {"-root", "_NET_ACTIVE_WINDOW"});
    return WId(out.section('#', 1).trimmed().toULongLong(nullptr, 16));
}

// The main window with the app's held-key handling, driven by keys held on the X server with
// its auto-repeat on, as a person holds them: down, a pause longer than the repeat delay, up.
class MainWindowKeysX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        XvfbSession::run("xset", {"r", "on"});
        platform.directories = &directories;
        platform.preferences = &preferences;
        platform.userDefaults = &userDefaults;
        platform.urlOpener = &opener;
        window =
            std::make_unique<MainWindow>(platform, std::make_unique<X11DesktopWatcher>(events));
        ASSERT_TRUE(window->awake(translation, telemetry, {}));
        ASSERT_TRUE(waitUntil([&] { return window->engineHost()->isReady(); }, 20'000));
        window->setGeometry(100, 100, 1000, 700);
        window->show();
        window->requestActivate();
        // Typed keys go where the window manager put the focus.
        ASSERT_TRUE(waitUntil([&] {
            return QGuiApplication::focusWindow() == window.get() &&
                   activeWindow() == window->winId();
        }));
        QObject::connect(&ToastService::instance(engine()), &ToastService::currentChanged, [this] {
            const QString message = ToastService::instance(engine()).message();
            if (!message.isEmpty())
                toasts << message;
        });
    }

    AppEngine& engine() { return window->engineHost()->engine(); }

    static void key(const QString& keys) {
        XvfbSession::run("xdotool", {"key", keys});
        settle(150);
    }
    static void hold(const QString& keys, int ms) {
        XvfbSession::run("xdotool", {"keydown", keys});
        settle(ms);
        XvfbSession::run("xdotool", {"keyup", keys});
    }

    // Read from the database file, as sqlite3 sees it.
    int noteCount() const {
        int exitCode = -1;
        const QString out =
            XvfbSession::run("sqlite3",
                             {QDir(directories.appDataDir()).filePath(AppDatabase::kFileName),
                              "SELECT count(*) FROM notes"},
                             &exitCode);
        return exitCode == 0 ? out.trimmed().toInt() : -1;
    }

    static void type(const QString& text) {
        XvfbSession::run("xdotool", {"type", "--delay", "20", text});
        settle(200);
    }

    TempAppDirectories directories;
    MemoryKeyValueStore preferences;
    MemoryKeyValueStore userDefaults;
    RecordingUrlOpener opener;
    PlatformServices platform;
    X11EventSource events;
    TranslationRelay translation;
    TelemetryRelay telemetry;
    DetectableAutoRepeat autoRepeat;
    std::unique_ptr<MainWindow> window;
    QStringList toasts;
};

} // namespace

TEST_F(MainWindowKeysX11Test, HoldingCommandBackspaceDeletesTheFocusedNote) {
    EXPECT_TRUE(autoRepeat.isDetectable());
    key("ctrl+k");
    type("a note to delete");
    key("ctrl+s");
    ASSERT_TRUE(waitUntil([&] { return noteCount() == 1; }));
    key("ctrl+f");
    type("delete");
    auto* search = engine().services().tryFind<SearchNotesController>();
    ASSERT_TRUE(search);
    ASSERT_TRUE(waitUntil([&] { return search->results()->count() == 1; }))
        << search->hasQuery() << " " << search->results()->count();
    key("ctrl+1");
    auto* focus = engine().services().tryFind<NoteCardFocus>();
    ASSERT_TRUE(focus);
    ASSERT_TRUE(waitUntil([&] { return focus->focusedNote().has_value(); }));

    hold("ctrl+BackSpace", 1600);
    EXPECT_TRUE(waitUntil([&] { return noteCount() == 0; })) << noteCount() << " notes left";
}

TEST_F(MainWindowKeysX11Test, AHeldSaveSavesOnceAndKeepsItsToast) {
    key("ctrl+k");
    type("saved once");
    hold("ctrl+s", 1200);
    ASSERT_TRUE(waitUntil([&] { return noteCount() == 1; }));
    settle(300);
    // The model's own toasts (no network here) may come at any time; the note's are these.
    toasts.removeIf([](const QString& toast) { return !toast.startsWith("Note "); });
    EXPECT_EQ(toasts, QStringList{"Note created successfully"});
}

TEST_F(MainWindowKeysX11Test, AHeldQuitOnlyArmsTheQuit) {
    auto* home = engine().services().tryFind<HomeController>();
    ASSERT_TRUE(home);
    bool armed = false, quit = false;
    // The armed quit ends after the test: its change must not reach these locals then.
    QObject watching;
    QObject::connect(home, &HomeController::quitConfirmationVisibleChanged, &watching,
                     [&] { armed = armed || home->quitConfirmationVisible(); });
    QObject::connect(window.get(), &MainWindow::quitRequested, &watching, [&] { quit = true; });
    hold("ctrl+q", 1200);
    settle(300);
    EXPECT_TRUE(armed);
    EXPECT_FALSE(quit) << "the repeats of one press are not a second press";
}

TEST_F(MainWindowKeysX11Test, AHeldArrowScrollsOnWithItsRepeats) {
    key("ctrl+f");
    auto* search = engine().services().tryFind<SearchNotesController>();
    ASSERT_TRUE(search);
    int steps = 0;
    QObject::connect(search, &SearchNotesController::scrollResultsRequested,
                     [&](int delta) { steps += delta > 0 ? 1 : -100; });
    hold("Down", 1200);
    settle(200);
    // Past the server's repeat delay (660 ms) it repeats 25 times a second.
    EXPECT_GE(steps, 5);
}

// The whole app as a user runs it: the hold only arms the quit, and the next press within the
// quit's two seconds ends the process. People let go of Ctrl a moment before Q, which repeats on
// alone in between.
TEST(AppQuitKeyX11Test, AHeldQuitArmsItAndASecondPressEndsTheApp) {
    // Repeats begin soon, so that the hold has many.
    XvfbSession::run("xset", {"r", "rate", "250", "25"});
    test::AppProcess app{QStringLiteral(ZORVIK_EXECUTABLE)};
    ASSERT_TRUE(app.start());
    QStringList windows;
    ASSERT_TRUE(waitUntil([&] { return !(windows = test::visibleWindows("Zorvik")).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] {
        XvfbSession::run("xdotool", {"windowactivate", "--sync", windows.first()});
        return activeWindow() == windows.first().toULongLong();
    }));
    settle(1000); // the notes page takes its keys once its first frame has settled

    // One xdotool plays the whole gesture, so the second press comes within the quit's two
    // seconds however long a process takes to start on a loaded machine.
    QElapsedTimer sinceGesture;
    QProcess gesture;
    sinceGesture.start();
    gesture.start("xdotool", {"keydown", "ctrl+q", "sleep", "0.5", "keyup", "ctrl", "sleep", "0.2",
                              "keyup", "q", "sleep", "0.3", "key", "ctrl+q"});
    ASSERT_TRUE(app.endsCleanly(10'000)) << app.log().toStdString();
    // The second press comes 1 s into the gesture at the earliest: an end before it was the
    // hold's.
    EXPECT_GE(sinceGesture.elapsed(), 1000) << "the repeats of one press are not a second press";
    gesture.waitForFinished();
}
