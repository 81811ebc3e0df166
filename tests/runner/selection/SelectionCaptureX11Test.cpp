// The assembled application on a real X server: the translate hot key copies the selection of
// another application's window into the panel and gives the user's clipboard back as it was.
#include "runner/AppDelegate.h"

#include "app/features/translate_shortcut/presentation/TranslateShortcutController.h"
#include "platform/linux/X11FrontmostApplication.h"
#include "runner/panels/TranslatePanelController.h"
#include "runner/panels/TranslatePanelWindow.h"
#include "runner/windows/EngineHost.h"
#include "support/FutureWait.h"
#include "support/QStringPrinter.h"
#include "support/X11CopySource.h"
#include "support/X11SelectionOwner.h"
#include "support/XvfbSession.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;
using test::waitUntil;
using test::X11SelectionOwner;
using test::XvfbSession;

namespace {

// Runs an X client while the event loop turns: the clipboard may be ours, served by this thread.
QByteArray runClient(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; }, 10000))
        << program.toStdString();
    return process.readAllStandardOutput();
}

QByteArray clipboardTarget(const QByteArray& target) {
    return runClient("xclip", {"-o", "-selection", "clipboard", "-t", QString::fromLatin1(target)});
}

const QString kTranslateHotkey = "ctrl+alt+super+t";

// The window is active, and none of ours has the focus any more as Qt sees it.
bool activate(quint32 window) {
    const X11FrontmostApplication frontmost;
    return waitUntil(
        [&] {
            XvfbSession::run("xdotool", {"windowactivate", QString::number(window)});
            const std::optional<FrontmostApplicationInfo> app = frontmost.current();
            return app && app->window == window && !QGuiApplication::focusWindow();
        },
        10000);
}

// Lets the event loop run for a while, so that anything the monitor would still record is in.
void settle(int ms) {
    waitUntil([] { return false; }, ms);
}

class SelectionCaptureX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("XDG_DATA_HOME", home.path().toUtf8() + "/data");
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8() + "/config");
        delegate = std::make_unique<AppDelegate>();
        ASSERT_TRUE(delegate->launch());
        ASSERT_TRUE(waitUntil([&] { return delegate->hasPanels(); }, 20000));
        ASSERT_TRUE(waitUntil([&] { return delegate->mainEngine()->isReady(); }, 20000));
        // The launch shows the main window active; the test's own activations come after that.
        ASSERT_TRUE(waitUntil(
            [&] { return QGuiApplication::focusWindow() == delegate->mainWindow(); }, 20000));
    }
    void TearDown() override { delegate.reset(); }

    TranslateShortcutController& panel() {
        return delegate->translateEngine()->engine().services().find<TranslateShortcutController>();
    }

    // The rows of the clipboard history, read from the database file with the sqlite3 tool.
    int historyRows() {
        const QString database = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                 "/my_database.sqlite";
        return runClient("sqlite3", {database, "SELECT count(*) FROM clipboard_entries"})
            .trimmed()
            .toInt();
    }

    QTemporaryDir home;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(SelectionCaptureX11Test, HotkeyCopiesTheSelectionAndRestoresTheForeignClipboard) {
    const X11SelectionOwner::Targets userClipboard = {
        {"UTF8_STRING", "the user's own words"},
        {"text/html", "<p>the user's <b>own</b> words</p>"},
        {"application/x-zorvik-sample", QByteArray("\x00\x01\x7f\x80\xfe\xff", 6)}};
    const X11SelectionOwner owner(userClipboard);
    ASSERT_TRUE(owner.owns());
    test::X11CopySource source("selected words");
    ASSERT_TRUE(activate(source.window()));
    settle(1000);
    const int rowsBefore = historyRows();

    // Held down as a user holds it: the copy is posted while the hot key's key is still down.
    XvfbSession::run("xdotool", {"keydown", kTranslateHotkey});
    const bool captured =
        waitUntil([&] { return panel().originalText() == "selected words"; }, 10000);
    XvfbSession::run("xdotool", {"keyup", kTranslateHotkey});
    ASSERT_TRUE(captured);
    EXPECT_EQ(source.copies(), 1);
    // The window manager gives the shown panel the keyboard.
    EXPECT_TRUE(waitUntil([&] { return delegate->translatePanel()->panelWindow()->isActive(); }));
    const QList<QByteArray> targets = clipboardTarget("TARGETS").split('\n');
    for (const auto& [target, bytes] : userClipboard) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_TRUE(targets.contains(target));
        EXPECT_EQ(clipboardTarget(target).toHex(), bytes.toHex());
    }
    settle(1000);
    EXPECT_EQ(historyRows(), rowsBefore);
}

TEST_F(SelectionCaptureX11Test, IntoATerminalThePrimarySelectionIsReadAndNoCopyIsSent) {
    const X11SelectionOwner owner(X11SelectionOwner::Targets{{"UTF8_STRING", "clipboard words"}});
    QProcess terminal;
    // Ctrl+C would end the sleep, and with it the terminal.
    terminal.start("xterm", {"-geometry", "60x8+50+50", "-e", "sh", "-c",
                             "echo primary words; exec sleep 600"});
    ASSERT_TRUE(terminal.waitForStarted());
    const QString window = XvfbSession::run("xdotool", {"search", "--sync", "--pid",
                                                        QString::number(terminal.processId())})
                               .trimmed()
                               .section('\n', 0, 0);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(activate(window.toUInt()));
    // A triple click selects the first line, which xterm then owns as the PRIMARY selection.
    XvfbSession::run("xdotool", {"mousemove", "--window", window, "20", "10", "click", "--repeat",
                                 "3", "--delay", "80", "1"});
    ASSERT_TRUE(waitUntil([] {
        return runClient("xclip", {"-o", "-selection", "primary"}).trimmed() == "primary words";
    }));

    XvfbSession::run("xdotool", {"key", kTranslateHotkey});

    ASSERT_TRUE(
        waitUntil([&] { return panel().originalText().trimmed() == "primary words"; }, 10000))
        << panel().originalText().toStdString();
    settle(500);
    EXPECT_EQ(terminal.state(), QProcess::Running);
    EXPECT_EQ(clipboardTarget("UTF8_STRING"), "clipboard words");
    terminal.kill();
    terminal.waitForFinished();
}

} // namespace
