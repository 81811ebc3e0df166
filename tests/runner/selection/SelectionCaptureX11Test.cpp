// The assembled application on a real X server: the translate hot key copies the selection of
// another application's window into the panel and gives the user's clipboard back as it was.
#include "runner/AppDelegate.h"

#include "app/features/translate_shortcut/presentation/TranslateShortcutController.h"
#include "platform/linux/X11FrontmostApplication.h"
#include "platform/linux/X11Pasteboard.h"
#include "runner/panels/TranslatePanelController.h"
#include "runner/panels/TranslatePanelWindow.h"
#include "runner/selection/SelectionCapture.h"
#include "runner/windows/EngineHost.h"
#include "support/FutureWait.h"
#include "support/QStringPrinter.h"
#include "support/X11CopySource.h"
#include "support/X11SelectionOwner.h"
#include "support/XvfbSession.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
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

// As a person presses it: down, held a moment, up.
void pressHotkey() {
    XvfbSession::run("xdotool", {"keydown", kTranslateHotkey});
    settle(120);
    XvfbSession::run("xdotool", {"keyup", kTranslateHotkey});
}

// The first window of a process of ours.
quint32 windowOf(const QProcess& process) {
    return XvfbSession::windowOfProcess(process.processId());
}

// Another Qt application holding a selection, an image on the clipboard, or both.
struct SelectionHolder {
    explicit SelectionHolder(const QStringList& args) {
        process.start(ZORVIK_SELECTION_HOLDER, args);
        QByteArray output;
        ready = process.waitForStarted() && waitUntil([&] {
                    output += process.readAllStandardOutput();
                    return output.contains("ready");
                });
    }
    ~SelectionHolder() {
        process.kill();
        process.waitForFinished();
    }
    QProcess process;
    bool ready = false;
};

QByteArray sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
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

    // The hot key's capture has come to its end and the panel's engine has what it gave: the
    // panel shows again after the show it had before.
    bool captureEnded(qint64 showsBefore, int timeoutMs = 20000) {
        return waitUntil(
            [&] {
                return panel().generation() > showsBefore &&
                       !delegate->selectionCapture()->isRunning();
            },
            timeoutMs);
    }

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
    const quint32 id = XvfbSession::windowOfProcess(terminal.processId());
    ASSERT_NE(id, 0u);
    const QString window = QString::number(id);
    ASSERT_TRUE(activate(id));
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

TEST_F(SelectionCaptureX11Test, IntoATerminalAConcealedPrimaryIsNeverShown) {
    QProcess terminal;
    terminal.start("xterm", {"-geometry", "60x8+50+50", "-e", "sh", "-c", "exec sleep 600"});
    ASSERT_TRUE(terminal.waitForStarted());
    const quint32 window = windowOf(terminal);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(activate(window));
    // A password manager's selection, marked as such.
    const X11SelectionOwner password(
        "PRIMARY", {{"UTF8_STRING", "hunter2"}, {"x-kde-passwordManagerHint", "secret"}});
    ASSERT_TRUE(password.owns());

    const qint64 shows = panel().generation();
    pressHotkey();

    ASSERT_TRUE(captureEnded(shows));
    EXPECT_EQ(panel().originalText(), "");
    terminal.kill();
    terminal.waitForFinished();
}

TEST_F(SelectionCaptureX11Test, ThePrimaryOfTheApplicationInFrontIsTakenAndItsClipboardLeftAlone) {
    SelectionHolder holder({"--primary", "held words", "--image", "1920x1080"});
    ASSERT_TRUE(holder.ready);
    const quint32 window = windowOf(holder.process);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(activate(window));
    const QByteArray image = sha256(clipboardTarget("image/png"));
    ASSERT_FALSE(clipboardTarget("image/png").isEmpty());
    settle(500);
    const int rowsBefore = historyRows();

    const qint64 shows = panel().generation();
    pressHotkey();

    ASSERT_TRUE(captureEnded(shows));
    EXPECT_EQ(panel().originalText(), "held words");
    // No Ctrl+C, no snapshot: the image is still the other application's own.
    const X11Pasteboard clipboard;
    EXPECT_EQ(clipboard.ownerPid(), holder.process.processId());
    EXPECT_EQ(sha256(clipboardTarget("image/png")), image);
    settle(500);
    EXPECT_EQ(historyRows(), rowsBefore);
}

TEST_F(SelectionCaptureX11Test, ACopyOverAQtImageOwnerRestoresEveryByte) {
    SelectionHolder holder({"--image", "320x200"});
    ASSERT_TRUE(holder.ready);
    QList<QByteArray> imageTargets;
    for (const QByteArray& target : clipboardTarget("TARGETS").split('\n')) {
        if (target.startsWith("image/"))
            imageTargets.append(target);
    }
    ASSERT_GT(imageTargets.size(), 5);
    QList<QByteArray> before;
    for (const QByteArray& target : imageTargets)
        before.append(sha256(clipboardTarget(target)));
    test::X11CopySource source("selected words");
    ASSERT_TRUE(activate(source.window()));
    settle(1000);
    const int rowsBefore = historyRows();

    const qint64 shows = panel().generation();
    pressHotkey();

    ASSERT_TRUE(captureEnded(shows));
    EXPECT_EQ(panel().originalText(), "selected words");
    EXPECT_EQ(source.copies(), 1);
    for (qsizetype i = 0; i < imageTargets.size(); ++i) {
        SCOPED_TRACE(imageTargets[i].toStdString());
        EXPECT_EQ(sha256(clipboardTarget(imageTargets[i])), before[i]);
    }
    settle(1000);
    EXPECT_EQ(historyRows(), rowsBefore);
}

TEST_F(SelectionCaptureX11Test, AHungClipboardOwnerHoldsUpNeitherTheAppNorLosesItsClipboard) {
    X11SelectionOwner::Targets targets;
    for (int i = 0; i < 12; ++i)
        targets.append({"application/x-zorvik-" + QByteArray::number(i), "unread"});
    // It lists its targets, then never sends one.
    const X11SelectionOwner hung("CLIPBOARD", targets, false);
    ASSERT_TRUE(hung.owns());
    test::X11CopySource source("selected words");
    ASSERT_TRUE(activate(source.window()));
    settle(500);

    // Counts the turns of the event loop while the capture waits for the owner.
    int turnsWhileWaiting = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (delegate->selectionCapture()->isRunning())
            ++turnsWhileWaiting;
    });
    const qint64 shows = panel().generation();
    probe.start(0);
    pressHotkey();

    ASSERT_TRUE(captureEnded(shows));
    probe.stop();
    EXPECT_GT(turnsWhileWaiting, 0);
    EXPECT_EQ(panel().originalText(), "");
    // Never copied over: the clipboard is still the hung application's.
    EXPECT_EQ(source.copies(), 0);
    EXPECT_TRUE(clipboardTarget("TARGETS").contains("application/x-zorvik-11"));
}

TEST_F(SelectionCaptureX11Test, ACopyTheBusyGuiThreadHasNotSeenIsRecordedAndGivenBack) {
    const X11SelectionOwner old(X11SelectionOwner::Targets{{"UTF8_STRING", "old words"}});
    test::X11CopySource source("selected words");
    ASSERT_TRUE(activate(source.window()));
    settle(1000);
    const int rowsBefore = historyRows();

    // Taken on the server while this thread does not turn its event loop, as while an answer
    // streams; the hot key follows at once.
    const qint64 shows = panel().generation();
    const X11SelectionOwner fresh(X11SelectionOwner::Targets{{"UTF8_STRING", "fresh copy"}});
    XvfbSession::run("xdotool", {"key", kTranslateHotkey});

    ASSERT_TRUE(captureEnded(shows));
    EXPECT_EQ(panel().originalText(), "selected words");
    EXPECT_EQ(clipboardTarget("UTF8_STRING"), "fresh copy");
    settle(1000);
    EXPECT_EQ(historyRows(), rowsBefore + 1);
    const QString database =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/my_database.sqlite";
    EXPECT_EQ(runClient("sqlite3", {database, "SELECT text_content FROM clipboard_entries "
                                              "ORDER BY id DESC LIMIT 1"})
                  .trimmed(),
              "fresh copy");
}

} // namespace
