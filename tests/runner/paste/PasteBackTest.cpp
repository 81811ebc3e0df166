/*
 * Drives PasteBack through a table of cases and a terminal test. Each case checks the answer it
 * gives and the ManualClock time of that answer, along with how many paste keystrokes and
 * activation requests it makes. It also checks whether the hide callback ran and whether the
 * editor channel was told to paste. FakeFrontmostApplication reports kOther until
 * FakeWindowActivation's onRequest hook switches it to kForeign after a set number of requests,
 * which models a target that is slow to come forward. Each case advances the clock by a minute, so
 * every delayed step has run before the results are read.
 */
#include "runner/paste/PasteBack.h"

#include "platform/fake/FakeFrontmostApplication.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeSyntheticKeys.h"
#include "platform/fake/FakeWindowActivation.h"
#include "runner/paste/PasteTarget.h"
#include "support/ManualClock.h"
#include "support/RecordingChannel.h"

#include <QCoreApplication>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;
using namespace std::chrono_literals;

namespace {

// none leaves PasteTarget empty, self remembers an application with this process's pid, and
// foreign remembers kForeign.
enum class Target { none, self, foreign };
// Marks activeAfterRequests as never switching the frontmost application.
constexpr int kNever = -1;

// The first six fields set up the case, and the rest are the expected results.
struct Case {
    const char* name;
    bool trusted;
    Target target;
    bool mainWindowShown;
    bool mainChannelAlive;
    int activeAfterRequests; // the foreign window becomes active after this many requests
    const char* answer;
    bool pasteIntoEditor;
    int keystrokes;
    int activationRequests;
    // The clock reading at the moment the answer callback ran, compared exactly.
    std::chrono::milliseconds answeredAt;
};

// gtest looks up PrintTo for the parameter type, so failures name the case instead of dumping its
// bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const FrontmostApplicationInfo kForeign{0x400001, 4242, "Editor", "editor"};
const FrontmostApplicationInfo kOther{0x500001, 5151, "Shell", "shell"};

} // namespace

class PasteBackTest : public ::testing::TestWithParam<Case> {};

TEST_P(PasteBackTest, AnswersAndDeliversAsTheTargetAllows) {
    const Case c = GetParam();
    FakeSyntheticKeys keys;
    keys.available = c.trusted;
    FakeWindowActivation activation;
    FakeFrontmostApplication frontmost;
    frontmost.set(kOther);
    activation.onRequest = [&](quint32) {
        // The threshold is inclusive and only switches forward. With activeAfterRequests 1, the
        // first request already finds the target in front.
        if (c.activeAfterRequests != kNever && activation.requests.size() >= c.activeAfterRequests)
            frontmost.set(kForeign);
    };
    PasteTarget remembered;
    if (c.target == Target::foreign)
        remembered.rememberFrontmost(kForeign);
    if (c.target == Target::self)
        remembered.rememberFrontmost(FrontmostApplicationInfo{
            0x600001, QCoreApplication::applicationPid(), "zorvik", "zorvik"});

    test::ManualClock clock;
    FakePasteboard clipboard, primary;
    PasteBack pasteBack(keys, activation, frontmost, {clipboard, primary}, remembered, clock);
    QWindow mainWindow;
    if (c.mainWindowShown)
        mainWindow.show();
    // The host end is named like the application's menu channel and linked to a RecordingChannel
    // playing the editor's end. Resetting that end leaves the host alive but unanswered, which is
    // the selfWithChannelGone case.
    auto mainChannel = std::make_unique<MethodChannel>(QStringLiteral("com.zorvik.app/menu"));
    auto editor = std::make_unique<test::RecordingChannel>();
    MethodChannel::link(*mainChannel, editor->channel);
    if (!c.mainChannelAlive)
        editor.reset();
    pasteBack.mainWindow = &mainWindow;
    pasteBack.mainChannel = mainChannel.get();

    int hides = 0;
    std::optional<MethodResult> answer;
    // Starts at -1 so a missing answer cannot match any expected time.
    std::chrono::milliseconds answeredAt{-1};
    pasteBack.run([&] { ++hides; },
                  [&](const MethodResult& r) {
                      answer = r;
                      answeredAt = std::chrono::milliseconds(clock.elapsedMs());
                  });
    // A minute is far beyond the longest expected answer time of 1250ms.
    clock.advance(std::chrono::minutes(1));

    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->value.toString(), c.answer);
    EXPECT_EQ(answeredAt, c.answeredAt);
    // The hide callback runs only in trusted cases, once.
    EXPECT_EQ(hides, c.trusted ? 1 : 0);
    EXPECT_EQ(keys.pastes, c.keystrokes);
    EXPECT_EQ(activation.requests.size(), c.activationRequests);
    if (editor) {
        if (c.pasteIntoEditor)
            ASSERT_TRUE(test::waitUntil([&] { return !editor->calls.isEmpty(); }));
        else
            QCoreApplication::processEvents();
        EXPECT_EQ(editor->methods(),
                  c.pasteIntoEditor ? QStringList{"pasteIntoEditor"} : QStringList{});
    }
    // A paste into another application never leaves the notes window in front of it.
    if (c.target == Target::foreign) {
        EXPECT_FALSE(mainWindow.isVisible());
    }
}

// The times imply a 100ms step between activation checks. One request answers at 250ms, three at
// 450ms, and eleven requests give up at 1250ms (250 + 10 × 100). Pasting into this application's
// own editor answers at 150ms.
INSTANTIATE_TEST_SUITE_P(Decisions, PasteBackTest,
                         ::testing::Values(Case{"untrusted", false, Target::foreign, false, true, 1,
                                                "notTrusted", false, 0, 0, 0ms},
                                           Case{"selfWithEditorShown", true, Target::self, true,
                                                true, kNever, "pasted", true, 0, 0, 150ms},
                                           Case{"selfWithEditorHidden", true, Target::self, false,
                                                true, kNever, "copiedOnly", false, 0, 0, 150ms},
                                           Case{"selfWithChannelGone", true, Target::self, true,
                                                false, kNever, "copiedOnly", false, 0, 0, 150ms},
                                           Case{"foreignActiveAtOnce", true, Target::foreign, true,
                                                true, 1, "pasted", false, 1, 1, 250ms},
                                           Case{"foreignActiveOnThirdCheck", true, Target::foreign,
                                                false, true, 3, "pasted", false, 1, 3, 450ms},
                                           Case{"foreignNeverActive", true, Target::foreign, false,
                                                true, kNever, "copiedOnly", false, 0, 11, 1250ms},
                                           Case{"noTargetPastesBlind", true, Target::none, false,
                                                true, kNever, "pasted", false, 1, 0, 250ms}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a terminal in front, PasteBack uses the terminal paste key and never the ordinary one. It
// puts the text into primary only when the clipboard holds text written by this side. A foreign
// owner's text or an image gives copiedOnly with no keystroke.
TEST(PasteBackTerminalTest, ATerminalGetsItsOwnPasteKeyWithTheTextAsPrimary) {
    const FrontmostApplicationInfo terminal{0x800001, 8181, "XTerm", "XTerm"};
    const struct {
        const char* name;
        std::function<void(FakePasteboard&)> fill;
        const char* primary;
        int terminalPastes;
    } cases[] = {
        {"our own text", [](FakePasteboard& p) { p.writeText("ls -la"); }, "ls -la", 1},
        // Reading a foreign owner could keep the GUI thread waiting, and Ctrl+V is no choice.
        {"a foreign owner's text",
         [](FakePasteboard& p) {
             // setContent, unlike writeText, leaves the content owned by someone else.
             p.setContent({{Pasteboard::kTextType, "theirs"}});
         },
         nullptr, 0},
        {"an image of ours",
         [](FakePasteboard& p) { p.writeImage(QImage(2, 2, QImage::Format_RGB32)); }, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSyntheticKeys keys;
        FakeWindowActivation activation;
        FakeFrontmostApplication frontmost;
        frontmost.set(terminal);
        FakePasteboard clipboard, primary;
        c.fill(clipboard);
        test::ManualClock clock;
        PasteTarget target;
        target.rememberFrontmost(terminal);
        PasteBack pasteBack(keys, activation, frontmost, {clipboard, primary}, target, clock);
        std::optional<MethodResult> answer;
        pasteBack.run({}, [&](const MethodResult& r) { answer = r; });
        // Two seconds on the ManualClock covers every delayed step a single paste takes.
        clock.advance(std::chrono::seconds(2));

        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->value.toString(), c.primary ? "pasted" : "copiedOnly");
        EXPECT_EQ(keys.pastes, 0);
        EXPECT_EQ(keys.terminalPastes, c.terminalPastes);
        // QByteArray(nullptr) is empty, so the non-text cases expect primary to hold no text.
        EXPECT_EQ(primary.data(Pasteboard::kTextType), QByteArray(c.primary));
    }
}
