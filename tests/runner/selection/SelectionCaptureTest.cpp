#include "runner/selection/SelectionCapture.h"

#include "platform/fake/FakeFrontmostApplication.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakePrimarySelection.h"
#include "platform/fake/FakeSyntheticKeys.h"
#include "runner/selection/TerminalWindows.h"
#include "support/ClipboardMonitorRig.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

using namespace zorvik;
using test::ClipboardMonitorRig;

namespace {

using Content = FakePasteboard::Content;

const Content kUserClipboard{{"text/plain", "user text"},
                             {"text/html", "<b>user</b> text"},
                             {"application/x-custom", QByteArray("\x00\x01\xff", 3)}};

// A capture whose delayed checks run only when the test says so.
struct CaptureRig {
    CaptureRig() {
        frontmost.set(FrontmostApplicationInfo{7, 4242, "Editor", "gedit"});
        pasteboard.setContent(kUserClipboard);
        rig.monitor.lastChangeCount = pasteboard.changeCount();
    }

    bool start() {
        return capture.capture(
            [this](std::optional<QString> text) { results.push_back(std::move(text)); });
    }

    // Runs the next delayed check; false when none is scheduled.
    bool runCheck() {
        if (clock.pendingCount() == 0)
            return false;
        ++checksRun;
        clock.advance(SelectionCapture::kCheckInterval);
        return true;
    }
    const std::vector<std::chrono::milliseconds>& delays() const { return clock.requestedDelays(); }

    int runAllChecks() {
        while (runCheck()) {
        }
        return checksRun;
    }

    FakePasteboard pasteboard;
    FakeFrontmostApplication frontmost;
    FakeSyntheticKeys keys;
    FakePrimarySelection primary;
    ClipboardMonitorRig rig{pasteboard, frontmost};
    test::ManualClock clock;
    int checksRun = 0;
    SelectionCapture capture{pasteboard, rig.monitor, keys, frontmost, primary, clock};
    std::vector<std::optional<QString>> results;
};

// The content the pasteboard holds now, read back format by format.
Content contentOf(const FakePasteboard& pasteboard) {
    Content content;
    for (const QString& type : pasteboard.types())
        content.append({type, pasteboard.data(type)});
    return content;
}

TEST(SelectionCaptureTest, CopyLandingAtTheThirdCheckGivesTheTextAndRestoresEveryFormat) {
    CaptureRig rig;
    ASSERT_TRUE(rig.start());
    EXPECT_EQ(rig.keys.copies, 1);
    EXPECT_TRUE(rig.rig.monitor.isSuspended);

    rig.runCheck();
    rig.runCheck();
    rig.pasteboard.setContent({{"text/plain", "selected words"}});
    rig.runCheck();

    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results[0], QString("selected words"));
    EXPECT_EQ(rig.clock.pendingCount(), 0);
    EXPECT_EQ(contentOf(rig.pasteboard), kUserClipboard);
    EXPECT_FALSE(rig.rig.monitor.isSuspended);
    EXPECT_EQ(rig.rig.monitor.lastChangeCount, rig.pasteboard.changeCount());
    EXPECT_TRUE(std::all_of(rig.delays().begin(), rig.delays().end(),
                            [](auto delay) { return delay == SelectionCapture::kCheckInterval; }));

    // The monitor treats both the synthetic copy and the restore as seen.
    rig.rig.monitor.poll();
    EXPECT_EQ(rig.rig.finished, 0);
}

TEST(SelectionCaptureTest, CopyLandingAtOnceFinishesBeforeCaptureReturns) {
    CaptureRig rig;
    rig.keys.onCopy = [&] { rig.pasteboard.setContent({{"text/plain", "quick"}}); };
    ASSERT_TRUE(rig.start());
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results[0], QString("quick"));
    EXPECT_EQ(rig.clock.pendingCount(), 0);
    EXPECT_EQ(contentOf(rig.pasteboard), kUserClipboard);
}

TEST(SelectionCaptureTest, NoCopyTimesOutAfterElevenChecksAndLeavesThePasteboardAlone) {
    CaptureRig rig;
    const qint64 before = rig.pasteboard.changeCount();
    ASSERT_TRUE(rig.start());
    EXPECT_EQ(rig.runAllChecks(), 11);

    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results[0], QString("user text"));
    EXPECT_EQ(rig.pasteboard.changeCount(), before);
    EXPECT_EQ(contentOf(rig.pasteboard), kUserClipboard);
    EXPECT_FALSE(rig.rig.monitor.isSuspended);
}

TEST(SelectionCaptureTest, ImageSelectionGivesNoTextAndRestores) {
    CaptureRig rig;
    rig.keys.onCopy = [&] { rig.pasteboard.setContent({{"image/png", "\x89PNG"}}); };
    rig.start();
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results[0], std::nullopt);
    EXPECT_EQ(contentOf(rig.pasteboard), kUserClipboard);
}

TEST(SelectionCaptureTest, EmptyPasteboardStaysEmptyAfterTheCopy) {
    CaptureRig rig;
    rig.pasteboard.clear();
    rig.keys.onCopy = [&] { rig.pasteboard.setContent({{"text/plain", "word"}}); };
    rig.start();
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results[0], QString("word"));
    EXPECT_TRUE(rig.pasteboard.types().isEmpty());
}

TEST(SelectionCaptureTest, SecondCaptureWhileOneRunsIsRefused) {
    CaptureRig rig;
    ASSERT_TRUE(rig.start());
    EXPECT_FALSE(rig.start());
    EXPECT_EQ(rig.keys.copies, 1);
    rig.runAllChecks();
    EXPECT_EQ(rig.results.size(), 1u);
    EXPECT_FALSE(rig.capture.isRunning());
    EXPECT_TRUE(rig.start()); // the next one may run again
}

TEST(SelectionCaptureTest, ConcealedContentIsNeverHandedOn) {
    const Content concealed{{"text/plain", "hunter2"},
                            {Pasteboard::kPasswordManagerHintType, "secret"}};
    struct Case {
        const char* name;
        bool trusted;
        bool copyLands;
    };
    for (const Case& c : {Case{"copied from a password manager", true, true},
                          Case{"time-out over a concealed clipboard", true, false},
                          Case{"untrusted over a concealed clipboard", false, false}}) {
        SCOPED_TRACE(c.name);
        CaptureRig rig;
        rig.keys.available = c.trusted;
        if (c.copyLands)
            rig.keys.onCopy = [&] { rig.pasteboard.setContent(concealed); };
        else
            rig.pasteboard.setContent(concealed);
        rig.start();
        rig.runAllChecks();
        ASSERT_EQ(rig.results.size(), 1u);
        EXPECT_EQ(rig.results[0], std::nullopt);
    }
}

TEST(SelectionCaptureTest, UntrustedUsesTheClipboardAtOnceWithoutKeystrokes) {
    CaptureRig rig;
    rig.keys.available = false;
    ASSERT_TRUE(rig.start());
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results[0], QString("user text"));
    EXPECT_EQ(rig.keys.copies, 0);
    EXPECT_FALSE(rig.rig.monitor.isSuspended);
    EXPECT_EQ(rig.clock.pendingCount(), 0);
}

TEST(SelectionCaptureTest, TerminalReadsThePrimarySelectionWithoutCtrlC) {
    CaptureRig rig;
    rig.frontmost.set(FrontmostApplicationInfo{9, 99, "XTerm", "XTerm"});
    rig.primary.selected = "ls -la";
    const qint64 before = rig.pasteboard.changeCount();
    ASSERT_TRUE(rig.start());
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results[0], QString("ls -la"));
    EXPECT_EQ(rig.keys.copies, 0);
    EXPECT_EQ(rig.pasteboard.changeCount(), before);
}

TEST(SelectionCaptureTest, UserCopyJustBeforeTheHotKeyIsStillRecorded) {
    CaptureRig rig;
    rig.pasteboard.setContent({{"text/plain", "fresh copy"}}); // the monitor has not polled yet
    rig.start();
    ASSERT_TRUE(rig.rig.waitForCaptures(1));
    ASSERT_EQ(rig.rig.events().size(), 1);
    EXPECT_EQ(rig.rig.events()[0].value("text").toString(), "fresh copy");
}

TEST(TerminalWindowsTest, KnowsCommonTerminalsByEitherClassName) {
    for (const char* name : {"XTerm", "xterm", "konsole", "Gnome-terminal", "Alacritty", "kitty"})
        EXPECT_TRUE(TerminalWindows::isTerminal(name)) << name;
    for (const char* name : {"gedit", "firefox", "", "code"})
        EXPECT_FALSE(TerminalWindows::isTerminal(name)) << name;
}

} // namespace
