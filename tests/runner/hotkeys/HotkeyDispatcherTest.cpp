/*
 * Checks HotkeyDispatcher::dispatch for each id. Every press is reported at once on the notes
 * channel as shortcutUsed, some ids write a line under the zorvik.hotkeys category, and the mapped
 * action runs only on a later event-loop turn. The fixture links a host channel to a
 * RecordingChannel and fills Actions with closures that record their names in performed. It also
 * swaps Qt's message handler to capture log lines. Further tests cover skipping AI captures while
 * one runs and acting without a channel.
 */
#include "runner/hotkeys/HotkeyDispatcher.h"

#include "support/QStringPrinter.h"
#include "support/RecordingChannel.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;
using test::RecordingChannel;

namespace {

// Log lines of the dispatch, as the user's log shows them.
QStringList* capturedLines = nullptr;

// Qt takes a plain function pointer, so the handler reaches the fixture's list through the global;
// lines of other categories, or arriving while no fixture is alive, are dropped.
void captureLine(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (capturedLines && QByteArray(context.category) == "zorvik.hotkeys")
        capturedLines->append(message);
}

class HotkeyDispatcherTest : public ::testing::Test {
protected:
    HotkeyDispatcherTest() {
        // Links the host channel the dispatcher sends on to the recording side, so each message
        // lands in notes.calls.
        MethodChannel::link(host, notes.channel);
        capturedLines = &lines;
        // The previous handler is kept so the destructor can restore it for later tests.
        previousHandler = qInstallMessageHandler(captureLine);
    }
    ~HotkeyDispatcherTest() override {
        qInstallMessageHandler(previousHandler);
        capturedLines = nullptr;
    }

    HotkeyDispatcher::Actions actions() {
        HotkeyDispatcher::Actions a;
        a.toggleMainWindow = [this] { record("toggleMainWindow"); };
        a.showClipboardPanel = [this] { record("showClipboardPanel"); };
        a.captureAndShow = [this](TranslateMode mode) {
            record("captureAndShow " + translateModeWord(mode));
        };
        a.restoreLastResult = [this] { record("restoreLastResult"); };
        a.toggleLock = [this](InputLockTarget target) {
            record(target == InputLockTarget::trackpad ? "toggleLock trackpad"
                                                       : "toggleLock keyboard");
        };
        a.toggleMicMute = [this] { record("toggleMicMute"); };
        // Read when an action is chosen, so a test can flip captureRunning between presses.
        a.captureRunning = [this] { return captureRunning; };
        return a;
    }

    void record(const QString& what) { performed.append(what); }

    void settle() {
        // Waits for the expected number of sends, then processes events so the deferred action
        // gets its turn; expectedSends stays at one for single-press tests.
        ASSERT_TRUE(test::waitUntil([&] { return notes.calls.size() >= expectedSends; }));
        QCoreApplication::processEvents();
    }

    MethodChannel host{QStringLiteral("com.zorvik.app/menu")};
    RecordingChannel notes;
    HotkeyDispatcher dispatcher{[this] { return &host; }, actions()};
    QStringList performed;
    QStringList lines;
    bool captureRunning = false;
    qsizetype expectedSends = 1;
    QtMessageHandler previousHandler = nullptr;
};

} // namespace

TEST_F(HotkeyDispatcherTest, EveryIdIsReportedThenLoggedThenActedOnLater) {
    struct Case {
        int id;
        const char* action;  // empty: none
        const char* logLine; // empty: none
    };
    // Id 7 and ids outside 1 to 10 are still reported, but they do nothing and log nothing; id 1
    // acts without a log line.
    const Case cases[] = {
        {1, "toggleMainWindow", ""},
        {2, "showClipboardPanel", "[Clipboard] hotkey Shift+Cmd+V (id=2) fired"},
        {3, "captureAndShow translate", "[Translate] hotkey Control+Option+Cmd+T (id=3) fired"},
        {4, "captureAndShow spelling", "[Translate] hotkey Control+Option+Cmd+O (id=4) fired"},
        {5, "captureAndShow improve", "[Translate] hotkey Control+Option+Cmd+E (id=5) fired"},
        {6, "restoreLastResult",
         "[Translate] hotkey Control+Option+Cmd+L (id=6) fired — restore last"},
        {7, "", ""},
        {8, "toggleLock trackpad", "[InputLock] hotkey (id=8) fired — toggle trackpad lock"},
        {9, "toggleLock keyboard", "[InputLock] hotkey (id=9) fired — lock keyboard"},
        {10, "toggleMicMute", "[MicMute] hotkey (id=10) fired — toggle mic mute"},
        {0, "", ""},
        {11, "", ""},
        {-3, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id);
        notes.calls.clear();
        performed.clear();
        lines.clear();
        dispatcher.dispatch(c.id);
        EXPECT_TRUE(performed.isEmpty()) << "the action waits for a later turn of the event loop";
        settle();
        ASSERT_EQ(notes.methods(), QStringList{"shortcutUsed"});
        // The id is sent as a qint64, unknown ids included.
        EXPECT_EQ(notes.calls[0].arguments, (QVariantMap{{"id", qint64(c.id)}}));
        const QString action = QString::fromUtf8(c.action);
        EXPECT_EQ(performed, action.isEmpty() ? QStringList() : QStringList{action});
        const QString line = QString::fromUtf8(c.logLine);
        EXPECT_EQ(lines, line.isEmpty() ? QStringList() : QStringList{line});
    }
}

TEST_F(HotkeyDispatcherTest, AiKeysStartNoSecondCaptureWhileOneRuns) {
    captureRunning = true;
    expectedSends = 4;
    // Ids 3, 4 and 5 start a capture and are skipped while one runs; id 6 only restores the last
    // result and still runs.
    for (int id : {3, 4, 5, 6})
        dispatcher.dispatch(id);
    settle();
    EXPECT_EQ(notes.calls.size(), 4) << "every press is still reported";
    EXPECT_EQ(performed, QStringList{"restoreLastResult"});

    captureRunning = false;
    expectedSends = 5;
    // With the capture finished, id 4 starts one again; the fifth send is what settle waits for.
    dispatcher.dispatch(4);
    settle();
    EXPECT_EQ(performed.last(), "captureAndShow spelling");
}

TEST_F(HotkeyDispatcherTest, WithoutTheNotesChannelTheActionStillRuns) {
    // The getter yields no channel, so there is nowhere to report, yet the action must still run
    // once events are processed.
    HotkeyDispatcher orphan([]() -> MethodChannel* { return nullptr; }, actions());
    orphan.dispatch(10);
    QCoreApplication::processEvents();
    EXPECT_EQ(performed, QStringList{"toggleMicMute"});
}
