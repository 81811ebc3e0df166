/*
 * Exercises SelectionCapture, which gets the user's selected text either from the primary
 * selection or by posting a synthetic copy. After a copy it checks the clipboard on a clock and
 * then writes the clipboard back as it was. CaptureRig wires the capture to fake pasteboards,
 * keys, frontmost application and a clipboard monitor, and uses a ManualClock so each delayed
 * check runs only when a test advances it. The tests follow a capture from start to result: the
 * snapshot, the copy, the checks, the restore, and the monitor's suspension and view of which
 * changes to record. Further cases cover concealed content, unavailable keys, ownership of the
 * primary selection, and a GUI thread lagging behind the clipboard.
 */
#include "runner/selection/SelectionCapture.h"

#include "platform/fake/FakeFrontmostApplication.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeSyntheticKeys.h"
#include "runner/selection/TerminalWindows.h"
#include "support/ClipboardMonitorRig.h"
#include "support/FutureWait.h"
#include "support/ManualClock.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <future>

using namespace zorvik;
using test::ClipboardMonitorRig;
using test::waitUntil;

namespace {

using Content = FakePasteboard::Content;

// Three formats, one of them binary, so the restore is checked format by format and not only as
// plain text.
const Content kUserClipboard{{"text/plain", "user text"},
                             {"text/html", "<b>user</b> text"},
                             {"application/x-custom", QByteArray("\x00\x01\xff", 3)}};
// The front editor's pid; primary counts as the front application's selection when its owner
// matches this.
constexpr qint64 kEditorPid = 4242;

// A capture whose delayed checks run only when the test says so; its reads off the GUI thread
// come back through the event loop.
struct CaptureRig {
    CaptureRig() {
        frontmost.set(FrontmostApplicationInfo{7, kEditorPid, "Editor", "gedit"});
        pasteboard.setContent(kUserClipboard);
        // Marks the starting content as already seen, so the monitor records only changes made
        // during a test.
        rig.monitor.lastChangeCount = pasteboard.changeCount();
        QObject::connect(&capture, &SelectionCapture::waitingForCopy, [this] { ++waits; });
    }

    // capture returns false when it refuses to start. Each callback value is kept, with nullopt
    // meaning no text.
    bool start() {
        return capture.capture(
            [this](std::optional<QString> text) { results.push_back(std::move(text)); });
    }

    // Until Ctrl+C was posted and the first check waits, or the capture ended without one.
    bool waitForCopy() {
        // A pending clock entry means the first check is scheduled, so the synthetic copy has
        // already been posted.
        return waitUntil([&] { return !results.empty() || clock.pendingCount() > 0; });
    }
    bool waitForResult() {
        return waitUntil([&] { return !results.empty(); });
    }

    // Runs the next delayed check; false when none is scheduled.
    bool runCheck() {
        if (clock.pendingCount() == 0)
            return false;
        ++checksRun;
        // One kCheckInterval advance runs exactly one scheduled check.
        clock.advance(SelectionCapture::kCheckInterval);
        return true;
    }
    const std::vector<std::chrono::milliseconds>& delays() const { return clock.requestedDelays(); }

    int runAllChecks() {
        // Stops once the capture schedules no further check, because it finished or gave up.
        while (runCheck()) {
        }
        return checksRun;
    }

    // The whole capture, whatever path it takes.
    void runToEnd() {
        // Safe to call on any path, since waitForCopy also returns once a result exists.
        waitForCopy();
        runAllChecks();
        waitForResult();
    }

    FakePasteboard pasteboard;
    FakeFrontmostApplication frontmost;
    FakeSyntheticKeys keys;
    FakePasteboard primary;
    ClipboardMonitorRig rig{pasteboard, frontmost};
    test::ManualClock clock;
    int checksRun = 0;
    int waits = 0; // waitingForCopy signals
    // Declared after its collaborators, so C++ member order constructs it after them and destroys
    // it before them.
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
    ASSERT_TRUE(rig.waitForCopy());
    EXPECT_EQ(rig.keys.copies, 1);
    EXPECT_TRUE(rig.rig.monitor.isSuspended);
    EXPECT_EQ(rig.waits, 1);

    // The first two checks find nothing new; the copy lands just before the third.
    rig.runCheck();
    rig.runCheck();
    rig.pasteboard.setContent({{"text/plain", "selected words"}});
    rig.runCheck();
    // One waitingForCopy signal per capture, not one per check.
    EXPECT_EQ(rig.waits, 1);

    ASSERT_TRUE(rig.waitForResult());
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results[0], QString("selected words"));
    EXPECT_EQ(rig.clock.pendingCount(), 0);
    EXPECT_EQ(contentOf(rig.pasteboard), kUserClipboard);
    EXPECT_FALSE(rig.rig.monitor.isSuspended);
    // The restore is counted as seen, so the monitor will not record it as a user copy.
    EXPECT_EQ(rig.rig.monitor.lastChangeCount, rig.pasteboard.changeCount());
    // Every delay the capture asked for is the check interval.
    EXPECT_TRUE(std::all_of(rig.delays().begin(), rig.delays().end(),
                            [](auto delay) { return delay == SelectionCapture::kCheckInterval; }));

    // The monitor treats both the synthetic copy and the restore as seen.
    rig.rig.monitor.poll();
    test::runQueuedEvents();
    // Zero means the monitor recorded neither the synthetic copy nor the restore.
    EXPECT_EQ(rig.rig.finished, 0);
}

TEST(SelectionCaptureTest, CopyLandingAtOnceNeedsNoCheck) {
    CaptureRig rig;
    // onCopy changes the pasteboard at the moment of the copy, so the capture sees it without
    // scheduling any check or signalling a wait.
    rig.keys.onCopy = [&] { rig.pasteboard.setContent({{"text/plain", "quick"}}); };
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.waitForResult());
    EXPECT_EQ(rig.results[0], QString("quick"));
    EXPECT_EQ(rig.clock.pendingCount(), 0);
    EXPECT_EQ(rig.waits, 0);
    EXPECT_EQ(contentOf(rig.pasteboard), kUserClipboard);
}

TEST(SelectionCaptureTest, NoCopyTimesOutAfterElevenChecksAndLeavesThePasteboardAlone) {
    CaptureRig rig;
    const qint64 before = rig.pasteboard.changeCount();
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.waitForCopy());
    // After eleven kCheckInterval advances with no change, the capture gives up. The result is the
    // clipboard's own text, and since nothing changed nothing is written back.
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
    ASSERT_TRUE(rig.waitForResult());
    // A copy holding only an image yields no text, but the user's formats are still restored.
    EXPECT_EQ(rig.results[0], std::nullopt);
    EXPECT_EQ(contentOf(rig.pasteboard), kUserClipboard);
}

TEST(SelectionCaptureTest, EmptyPasteboardStaysEmptyAfterTheCopy) {
    CaptureRig rig;
    rig.pasteboard.clear();
    rig.keys.onCopy = [&] { rig.pasteboard.setContent({{"text/plain", "word"}}); };
    rig.start();
    ASSERT_TRUE(rig.waitForResult());
    EXPECT_EQ(rig.results[0], QString("word"));
    // The restore clears the copied word, so an empty clipboard ends empty.
    EXPECT_TRUE(rig.pasteboard.types().isEmpty());
}

TEST(SelectionCaptureTest, SecondCaptureWhileOneRunsIsRefused) {
    CaptureRig rig;
    ASSERT_TRUE(rig.start());
    // Refused while the first runs, so only one copy is posted.
    EXPECT_FALSE(rig.start());
    rig.runToEnd();
    EXPECT_EQ(rig.keys.copies, 1);
    EXPECT_EQ(rig.results.size(), 1u);
    EXPECT_FALSE(rig.capture.isRunning());
    EXPECT_TRUE(rig.start()); // the next one may run again
}

TEST(SelectionCaptureTest, ConcealedContentIsNeverHandedOn) {
    // The password-manager hint type marks the content concealed.
    const Content concealed{{"text/plain", "hunter2"},
                            {Pasteboard::kPasswordManagerHintType, "secret"}};
    enum class From { copy, clipboard, untrusted, terminal, editorPrimary };
    const struct {
        const char* name;
        From from;
    } cases[] = {
        {"copied from a password manager", From::copy},
        {"time-out over a concealed clipboard", From::clipboard},
        {"untrusted over a concealed clipboard", From::untrusted},
        {"a terminal's concealed selection", From::terminal},
        {"a concealed selection of the application in front", From::editorPrimary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureRig rig;
        // Only the untrusted case makes synthetic keys unavailable.
        rig.keys.available = c.from != From::untrusted;
        switch (c.from) {
        case From::copy:
            rig.keys.onCopy = [&] { rig.pasteboard.setContent(concealed); };
            break;
        case From::clipboard:
        case From::untrusted:
            rig.pasteboard.setContent(concealed);
            break;
        case From::terminal:
            rig.frontmost.set(FrontmostApplicationInfo{9, 99, "XTerm", "XTerm"});
            rig.primary.setContent(concealed);
            break;
        case From::editorPrimary:
            rig.primary.setContent(concealed);
            // The editor's pid owns primary, so primary counts as the selection of the application
            // in front.
            rig.primary.owner = kEditorPid;
            break;
        }
        rig.start();
        rig.runToEnd();
        ASSERT_EQ(rig.results.size(), 1u);
        // Every path ends in nullopt: concealed text is never returned.
        EXPECT_EQ(rig.results[0], std::nullopt);
    }
}

TEST(SelectionCaptureTest, UntrustedUsesTheClipboardWithoutKeystrokes) {
    CaptureRig rig;
    rig.keys.available = false;
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.waitForResult());
    EXPECT_EQ(rig.results[0], QString("user text"));
    EXPECT_EQ(rig.keys.copies, 0);
    EXPECT_FALSE(rig.rig.monitor.isSuspended);
    // With no keys the capture reads the current clipboard at once: no copy, no suspension, no
    // scheduled check.
    EXPECT_EQ(rig.clock.pendingCount(), 0);
}

TEST(SelectionCaptureTest, PrimaryIsTheSelectionWhenTheApplicationInFrontHoldsText) {
    const struct {
        const char* name;
        FrontmostApplicationInfo frontmost;
        qint64 primaryOwner;
        Content primary;
        bool fromPrimary;
    } cases[] = {
        {"a terminal, whoever holds it",
         {9, 99, "XTerm", "XTerm"},
         0,
         {{"text/plain", "ls -la"}},
         true},
        {"the editor in front holds it",
         {7, kEditorPid, "Editor", "gedit"},
         kEditorPid,
         {{"text/plain", "ls -la"}},
         true},
        {"another application holds it",
         {7, kEditorPid, "Editor", "gedit"},
         5151,
         {{"text/plain", "ls -la"}},
         false},
        {"a window that tells no pid",
         {7, 0, "Editor", "gedit"},
         0,
         {{"text/plain", "ls -la"}},
         false},
        {"the editor in front holds an image",
         {7, kEditorPid, "Editor", "gedit"},
         kEditorPid,
         {{"image/png", "\x89PNG"}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureRig rig;
        rig.frontmost.set(c.frontmost);
        rig.primary.setContent(c.primary);
        rig.primary.owner = c.primaryOwner;
        int clipboardReads = 0;
        // Counts reads of the clipboard's types, which a snapshot makes.
        rig.pasteboard.onTypesRead = [&] { ++clipboardReads; };
        const qint64 before = rig.pasteboard.changeCount();
        ASSERT_TRUE(rig.start());
        // Set after start and still used, because the copy is posted only after the snapshot
        // returns through the event loop.
        rig.keys.onCopy = [&] { rig.pasteboard.setContent({{"text/plain", "copied"}}); };
        ASSERT_TRUE(rig.waitForResult());
        // Primary is used for a terminal whatever its owner, or when the front application's pid
        // owns it. A pid of 0 never matches, and an image in primary falls back to the copy.
        EXPECT_EQ(rig.results[0], QString(c.fromPrimary ? "ls -la" : "copied"));
        EXPECT_EQ(rig.keys.copies, c.fromPrimary ? 0 : 1);
        if (c.fromPrimary) {
            // The user's clipboard is neither read nor written.
            EXPECT_EQ(clipboardReads, 0);
            EXPECT_EQ(rig.pasteboard.changeCount(), before);
        }
    }
}

TEST(SelectionCaptureTest, AClipboardThatCannotBeSavedWholeIsNeverCopiedOver) {
    CaptureRig rig;
    // The snapshot cannot be taken, so the capture gives nullopt without copying over the user's
    // clipboard.
    rig.pasteboard.answers = false; // a hung owner
    const qint64 before = rig.pasteboard.changeCount();
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.waitForResult());
    EXPECT_EQ(rig.results[0], std::nullopt);
    EXPECT_EQ(rig.keys.copies, 0);
    EXPECT_EQ(rig.pasteboard.changeCount(), before);
    EXPECT_FALSE(rig.rig.monitor.isSuspended);
}

TEST(SelectionCaptureTest, TheSnapshotRunsWhileTheGuiThreadGoesOn) {
    CaptureRig rig;
    std::promise<void> ownerAnswers;
    std::shared_future<void> answered = ownerAnswers.get_future().share();
    // The types read blocks until the promise is set, holding the snapshot mid-read.
    rig.pasteboard.onTypesRead = [answered] { answered.wait(); };
    ASSERT_TRUE(rig.start());
    bool probed = false;
    QTimer::singleShot(0, [&] { probed = true; });
    // The timer firing proves the GUI thread kept running while the snapshot waited, and no copy
    // has been posted yet.
    EXPECT_TRUE(waitUntil([&] { return probed; }));
    EXPECT_EQ(rig.keys.copies, 0);
    ownerAnswers.set_value();
    // Once the owner answers, the snapshot completes and the copy is posted.
    ASSERT_TRUE(rig.waitForCopy());
    EXPECT_EQ(rig.keys.copies, 1);
}

TEST(SelectionCaptureTest, UserCopyJustBeforeTheHotKeyIsStillRecorded) {
    CaptureRig rig;
    rig.pasteboard.setContent({{"text/plain", "fresh copy"}}); // the monitor has not polled yet
    rig.start();
    // The monitor records the fresh copy even though the capture started before it polled.
    ASSERT_TRUE(rig.rig.waitForCaptures(1));
    ASSERT_EQ(rig.rig.events().size(), 1);
    EXPECT_EQ(rig.rig.events()[0].value("text").toString(), "fresh copy");
}

TEST(SelectionCaptureTest, ACopyTheGuiThreadHasNotSeenYetIsRecordedBeforeTheSuspension) {
    CaptureRig rig;
    const Content fresh{{"text/plain", "fresh copy"}};
    rig.pasteboard.setContentUnseen(fresh); // the server has it; the busy GUI thread not yet
    rig.keys.onCopy = [&] { rig.pasteboard.setContent({{"text/plain", "selected words"}}); };
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.waitForCopy());
    // While a change is unseen, the capture neither suspends the monitor nor copies; it waits a
    // settle interval.
    EXPECT_EQ(rig.keys.copies, 0);
    EXPECT_FALSE(rig.rig.monitor.isSuspended);

    rig.pasteboard.catchUp();
    // After catchUp, one settle interval lets the monitor see the fresh copy first, then the
    // capture suspends and copies. onCopy then gives the result at once.
    rig.clock.advance(SelectionCapture::kSettleInterval);
    ASSERT_TRUE(rig.waitForResult());
    EXPECT_EQ(rig.results[0], QString("selected words"));
    // The restore writes back the fresh copy, the clipboard as it stood at the snapshot.
    EXPECT_EQ(contentOf(rig.pasteboard), fresh);
    ASSERT_TRUE(rig.rig.waitForCaptures(1));
    ASSERT_EQ(rig.rig.events().size(), 1);
    EXPECT_EQ(rig.rig.events()[0].value("text").toString(), "fresh copy");
}

TEST(SelectionCaptureTest, ARestoreRefusedWhileTheGuiThreadIsBehindIsWrittenAgain) {
    CaptureRig rig;
    const Content selected{{"text/plain", "selected words"}};
    // The owner takes the clipboard twice for one copy; the second is still unseen.
    rig.keys.onCopy = [&] {
        rig.pasteboard.setContent(selected);
        rig.pasteboard.setContentUnseen(selected);
    };
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.waitForCopy());
    // With the second change unseen, the restore is refused: no result yet, the copied text still
    // in place, and the monitor still suspended.
    test::runQueuedEvents();
    ASSERT_TRUE(rig.results.empty());
    EXPECT_EQ(contentOf(rig.pasteboard), selected);
    EXPECT_TRUE(rig.rig.monitor.isSuspended);

    rig.pasteboard.catchUp();
    rig.clock.advance(SelectionCapture::kSettleInterval);
    // After catchUp, two settle intervals let the restore be written again and the result
    // delivered.
    rig.clock.advance(SelectionCapture::kSettleInterval);
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results[0], QString("selected words"));
    EXPECT_EQ(contentOf(rig.pasteboard), kUserClipboard);
    // Neither of the owner's two changes nor the restore is recorded.
    rig.rig.monitor.poll();
    test::runQueuedEvents();
    EXPECT_EQ(rig.rig.finished, 0);
}

TEST(TerminalWindowsTest, KnowsCommonTerminalsByEitherClassName) {
    // Class names match in either spelling, such as XTerm and xterm.
    for (const char* name : {"XTerm", "xterm", "konsole", "Gnome-terminal", "Alacritty", "kitty"})
        EXPECT_TRUE(TerminalWindows::isTerminal(name)) << name;
    // An empty class name is not a terminal.
    for (const char* name : {"gedit", "firefox", "", "code"})
        EXPECT_FALSE(TerminalWindows::isTerminal(name)) << name;
}

} // namespace
