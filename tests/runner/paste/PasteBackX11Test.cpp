// Paste-back into real terminals: the bytes their program receives are read from outside.
#include "runner/paste/PasteBack.h"

#include "platform/linux/X11FrontmostApplication.h"
#include "platform/linux/X11Pasteboard.h"
#include "platform/linux/X11SyntheticKeys.h"
#include "platform/linux/X11WindowActivation.h"
#include "runner/paste/PasteTarget.h"
#include "support/FutureWait.h"
#include "support/ManualClock.h"
#include "support/XvfbSession.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zorvik;
using test::XvfbSession;

namespace {

// Returns empty when the file cannot be opened, so the wait below keeps polling until the
// terminal's cat has written.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The terminal's first window, active as the user left it.
quint32 activeWindowOf(const QProcess& terminal, const X11FrontmostApplication& frontmost) {
    // windowOfProcess gives 0 when the process has no window, and 0 is passed on as failure.
    const quint32 id = XvfbSession::windowOfProcess(terminal.processId());
    if (id == 0)
        return 0;
    const QString window = QString::number(id);
    // xdotool is asked to activate the window on every poll, for up to 10000 ms, until
    // X11FrontmostApplication reports this same window.
    const bool active = test::waitUntil(
        [&] {
            XvfbSession::run("xdotool", {"windowactivate", window});
            const std::optional<FrontmostApplicationInfo> app = frontmost.current();
            return app && app->window == window.toUInt();
        },
        10000);
    return active ? window.toUInt() : 0;
}

} // namespace

TEST(PasteBackX11Test, ATerminalReceivesTheTextNotAControlCharacter) {
    // The same paste is checked against two terminal programs, each started fresh.
    for (const char* program : {"xterm", "urxvt"}) {
        SCOPED_TRACE(program);
        QTemporaryDir dir;
        const QString received = dir.filePath("received");
        // A raw terminal hands its program every byte as it comes, Ctrl+V (0x16) included.
        QProcess terminal;
        // The shell puts the tty in raw mode without echo, then cat writes every byte it receives
        // into the file.
        terminal.start(program, {"-geometry", "60x8+40+40", "-e", "sh", "-c",
                                 "stty raw -echo; exec cat > " + received});
        ASSERT_TRUE(terminal.waitForStarted());
        X11FrontmostApplication frontmost;
        ASSERT_NE(activeWindowOf(terminal, frontmost), 0u);
        // The file's existence shows cat is running before anything is pasted.
        ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(received); }));

        X11Pasteboard clipboard;
        X11Pasteboard primary(QClipboard::Selection);
        clipboard.writeText("echo pasted words");
        X11SyntheticKeys keys;
        X11WindowActivation activation;
        PasteTarget target;
        // The target is the real frontmost application, which is the terminal just activated.
        target.rememberFrontmost(frontmost.current());
        test::ManualClock clock;
        PasteBack pasteBack(keys, activation, frontmost, {clipboard, primary}, target, clock);
        std::optional<MethodResult> answer;
        pasteBack.run({}, [&](const MethodResult& r) { answer = r; });
        clock.advance(std::chrono::seconds(2));

        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->value.toString(), "pasted");
        // The terminal asks for PRIMARY, which this thread serves.
        EXPECT_TRUE(test::waitUntil([&] { return contentsOf(received) == "echo pasted words"; }))
            << contentsOf(received).toHex().toStdString();
        // The terminal is killed and reaped before the next program starts, so only one terminal
        // window exists at a time.
        terminal.kill();
        terminal.waitForFinished();
    }
}
