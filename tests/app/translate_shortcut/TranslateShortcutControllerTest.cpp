/*
 * Drives the translate shortcut controller through its method channel. A rig links a recording
 * host channel to a real app engine that has a fake pasteboard. The host sends show, token, done,
 * error, panel-shown and restore calls, and each test checks the controller's state and the calls
 * it sent back to the host. Every reply carries a generation number, which the tests use to tell
 * pieces of the current session from late ones. Calls the controller makes on its own, such as a
 * request after a tone change, arrive later, so those tests poll with waitUntil before counting.
 */
#include "app/features/translate_shortcut/presentation/TranslateShortcutController.h"

#include "app/core/engine/AppEngine.h"
#include "app/features/translate_shortcut/di/TranslateShortcutBinding.h"
#include "channel/MenuMethods.h"
#include "platform/fake/FakePasteboard.h"
#include "support/FutureWait.h"
#include "support/ManualClock.h"
#include "support/QStringPrinter.h"
#include "support/RecordingChannel.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

using Controller = TranslateShortcutController;
using Status = Controller::Status;
using Mode = Controller::Mode;
using Source = Controller::Source;

// Only the pasteboard is filled in, and the services keep just its address, so the caller's
// pasteboard has to stay alive while they are in use.
PlatformServices platformWith(Pasteboard& clipboard) {
    PlatformServices services;
    services.pasteboard = &clipboard;
    return services;
}

// The translate engine with its controller, its host end recording every call.
struct PanelRig {
    // Defaults to the system clock; the frame-throttling test passes a manual clock so it can step
    // time by hand. After linking, host calls reach the engine's channel and the engine's outgoing
    // calls land in the recording host.
    explicit PanelRig(Clock& clock = Clock::system()) {
        engine.setClock(clock);
        MethodChannel::link(host.channel, engine.channel());
        TranslateShortcutBinding::dependencies(engine);
    }

    // Looks the controller up in the engine's service registry on every call instead of caching
    // it; the binding registered it in the constructor.
    Controller& controller() { return engine.services().find<Controller>(); }

    // Fails when the host call returns no value. As an ASSERT inside a helper, it ends only this
    // helper and not the calling test.
    void hostCalls(const char* method, const QVariant& arguments = {}) {
        ASSERT_TRUE(host.call(QString::fromLatin1(method), arguments).has_value()) << method;
    }
    // Passing an invalid QVariant as source leaves the key out entirely, which is how the tests
    // cover a show without any source.
    void show(const QString& text, const QString& mode = "translate",
              const QVariant& source = "external") {
        QVariantMap args{{"text", text}, {"mode", mode}};
        if (source.isValid())
            args.insert("source", source);
        hostCalls(MenuMethods::kTranslateShow, args);
    }
    // A missing generation leaves out the "gen" key, and such pieces are expected to be accepted
    // whatever the current generation is.
    void token(const QString& piece, std::optional<qint64> gen) {
        QVariantMap args{{"token", piece}};
        if (gen)
            args.insert("gen", *gen);
        hostCalls(MenuMethods::kTranslateToken, args);
    }
    // Sends the whole answer as one piece and then ends the stream, both under the current
    // generation so neither is dropped as stale.
    void finishWith(const QString& answer) {
        token(answer, controller().generation());
        hostCalls(MenuMethods::kTranslateDone, QVariantMap{{"gen", controller().generation()}});
    }

    // Posted events are flushed first so that calls the engine queued for the host are recorded
    // before counting. The result keeps call order and holds each call's arguments as a map.
    QList<QVariantMap> sent(const char* method) {
        QCoreApplication::sendPostedEvents();
        QList<QVariantMap> found;
        for (const MethodCall& call : host.calls) {
            if (call.method == QString::fromLatin1(method))
                found.append(call.arguments.toMap());
        }
        return found;
    }

    // Declared before the engine, because the engine's initializer takes the pasteboard's address
    // and members are built in declaration order.
    FakePasteboard clipboard;
    AppEngine engine{nullptr, platformWith(clipboard)};
    test::RecordingChannel host;
};

// Each case fixes how the show arguments map to state and to the single request. English text asks
// for enToEs, Spanish for esToEn, and spelling mode uses auto. The mode "improve" becomes
// Mode::Rewrite but is sent back as "improve". An unknown mode or source, or no source at all,
// falls back to Translate and External. The text is trimmed before it is stored and sent, and a
// first request carries an empty tone.
TEST(TranslateShortcutControllerTest, ShowDetectsDirectionReadsModeAndSourceAndRequests) {
    const struct {
        const char* text;
        const char* mode;
        QVariant source;
        const char* direction;
        Mode expectedMode;
        Source expectedSource;
    } cases[] = {
        {"The house is big", "translate", "external", "enToEs", Mode::Translate, Source::External},
        {"  hola mi amigo  ", "translate", "editor", "esToEn", Mode::Translate, Source::Editor},
        {"hola", "spelling", QVariant(), "auto", Mode::Spelling, Source::External},
        {"the cat sat", "improve", "editor", "enToEs", Mode::Rewrite, Source::Editor},
        {"the cat sat", "anything", "somewhere", "enToEs", Mode::Translate, Source::External},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh rig per case, so each case sees exactly one request and its own generation.
        PanelRig rig;
        rig.show(c.text, c.mode, c.source);
        Controller& panel = rig.controller();
        EXPECT_EQ(panel.status(), Status::Loading);
        EXPECT_EQ(panel.mode(), c.expectedMode);
        EXPECT_EQ(panel.source(), c.expectedSource);
        EXPECT_EQ(panel.original(), QString(c.text).trimmed());
        const QList<QVariantMap> requests = rig.sent(MenuMethods::kTranslateRequest);
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].value("text").toString(), QString(c.text).trimmed());
        EXPECT_EQ(requests[0].value("direction").toString(), c.direction);
        EXPECT_EQ(requests[0].value("tone").toString(), "");
        EXPECT_EQ(requests[0].value("gen").toLongLong(), panel.generation());
        EXPECT_EQ(requests[0].value("mode").toString(), c.expectedMode == Mode::Rewrite ? "improve"
                                                        : c.expectedMode == Mode::Spelling
                                                            ? "spelling"
                                                            : "translate");
    }
}

// Text made only of white space trims to nothing, so the panel shows its empty state, keeps no
// original and asks the host for nothing.
TEST(TranslateShortcutControllerTest, BlankTextShowsTheEmptyStateWithoutRequest) {
    PanelRig rig;
    rig.show(" \n\t ");
    EXPECT_EQ(rig.controller().status(), Status::Empty);
    EXPECT_EQ(rig.controller().original(), std::nullopt);
    EXPECT_TRUE(rig.sent(MenuMethods::kTranslateRequest).isEmpty());
}

// The cases pin both limits of the widening rule: 280 characters on one line widens, 279
// characters holding only 5 line feeds does not, and a short text with 6 line feeds does.
TEST(TranslateShortcutControllerTest, LargeTextWidensOnceWhenTheAnswerArrives) {
    const struct {
        const char* name;
        QString text;
        bool wide;
    } cases[] = {
        {"280 characters on one line", QString(280, 'a'), true},
        {"279 characters with 5 line feeds", QString(273, 'a') + QString(5, '\n') + "b", false},
        {"6 line feeds", "a\nb\nc\nd\ne\nf\ng", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelRig rig;
        rig.show(c.text);
        EXPECT_FALSE(rig.controller().wide()); // not before the answer
        rig.token("x", rig.controller().generation());
        rig.token("y", rig.controller().generation());
        rig.hostCalls(MenuMethods::kTranslateDone,
                      QVariantMap{{"gen", rig.controller().generation()}});
        // Widening happens only once the done call ends the answer, and then the host gets a
        // single setPanelWide call with wide true; a narrow panel gets none.
        EXPECT_EQ(rig.controller().wide(), c.wide);
        const QList<QVariantMap> resizes = rig.sent(MenuMethods::kTranslateSetPanelWide);
        ASSERT_EQ(resizes.size(), c.wide ? 1 : 0);
        if (c.wide) {
            EXPECT_EQ(resizes[0], (QVariantMap{{"wide", true}}));
        }
    }
}

TEST(TranslateShortcutControllerTest, RepliesOfOlderGenerationsAreDropped) {
    PanelRig rig;
    rig.show("The house is big");
    const qint64 first = rig.controller().generation();
    rig.token("La ", first);
    // first - 1 is older than the current session, so this piece must not appear in the output,
    // while the untagged piece after it joins "La " to give "La casa".
    rig.token("stale", first - 1);
    rig.token("casa", std::nullopt); // without "gen": accepted
    EXPECT_EQ(rig.controller().output(), "La casa");
    EXPECT_EQ(rig.controller().status(), Status::Result);

    // A new show and a panel reset each start a new generation: late pieces of the session
    // before never reach the next one.
    rig.hostCalls(MenuMethods::kTranslatePanelShown);
    rig.token("late", first);
    EXPECT_EQ(rig.controller().output(), "");
    // An empty show starts another generation and ends in the empty state. The piece and the error
    // tagged with the old generation must leave that state and the empty output untouched.
    rig.show("");
    rig.token("late", first);
    rig.hostCalls(MenuMethods::kTranslateError, QVariantMap{{"message", "x"}, {"gen", first}});
    EXPECT_EQ(rig.controller().output(), "");
    EXPECT_EQ(rig.controller().status(), Status::Empty);

    rig.show("The cat sat");
    // An error without a message falls back to the generic text checked below.
    rig.hostCalls(MenuMethods::kTranslateError,
                  QVariantMap{{"gen", rig.controller().generation()}});
    EXPECT_EQ(rig.controller().status(), Status::Error);
    EXPECT_EQ(rig.controller().errorMessage(), "Translation failed. Try again.");
}

// Panel-shown undoes everything show set: mode back to Translate, source to External, no original,
// status Loading. It also asks for focus exactly once and tells the host once that the panel is
// ready.
TEST(TranslateShortcutControllerTest, PanelShownResetsFocusesAndReportsReady) {
    PanelRig rig;
    int focused = 0;
    QObject::connect(&rig.controller(), &Controller::focusRequested, [&] { ++focused; });
    rig.show("the cat sat", "improve", "editor");
    rig.hostCalls(MenuMethods::kTranslatePanelShown);
    Controller& panel = rig.controller();
    EXPECT_EQ(panel.status(), Status::Loading);
    EXPECT_EQ(panel.mode(), Mode::Translate);
    EXPECT_EQ(panel.source(), Source::External);
    EXPECT_EQ(panel.original(), std::nullopt);
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(rig.sent(MenuMethods::kTranslatePanelReady).size(), 1);
}

// Picking an offered tone sends a new request later, so the test waits for the second request
// before finishing with an answer. After panel-shown clears the state, restore brings back that
// answer's mode, tone label, untrimmed output and original, while the source follows the restore's
// origin rather than the first show's editor source.
TEST(TranslateShortcutControllerTest, RestoreBringsBackTheLastResult) {
    PanelRig rig;
    rig.show("the cat sat", "improve", "editor");
    rig.controller().selectOfferedTone(0); // "More professional"
    ASSERT_TRUE(
        test::waitUntil([&] { return rig.sent(MenuMethods::kTranslateRequest).size() == 2; }));
    rig.finishWith("The cat was seated.\n");
    rig.hostCalls(MenuMethods::kTranslatePanelShown);
    rig.hostCalls(MenuMethods::kTranslateRestoreLast, QVariantMap{{"origin", "external"}});

    Controller& panel = rig.controller();
    EXPECT_EQ(panel.status(), Status::Result);
    EXPECT_EQ(panel.mode(), Mode::Rewrite);
    EXPECT_EQ(panel.toneLabel(), "More professional");
    EXPECT_EQ(panel.output(), "The cat was seated.\n");
    EXPECT_EQ(panel.original(), QString("the cat sat"));
    EXPECT_EQ(panel.source(), Source::External);
}

// Restoring before any answer has finished has nothing to bring back, so the panel reports an
// error instead.
TEST(TranslateShortcutControllerTest, RestoreWithoutAnyResultShowsAnError) {
    PanelRig rig;
    rig.hostCalls(MenuMethods::kTranslatePanelShown);
    rig.hostCalls(MenuMethods::kTranslateRestoreLast);
    EXPECT_EQ(rig.controller().status(), Status::Error);
    EXPECT_EQ(rig.controller().errorMessage(), "No previous result to restore.");
}

// A restore while an answer is still streaming keeps the live output and only takes the new origin
// as source. The 300-character text is wide, and the restore sends the widening to the host again,
// for two calls in all.
TEST(TranslateShortcutControllerTest, RestoreDuringALiveSessionKeepsIt) {
    PanelRig rig;
    rig.show(QString(300, 'a'), "translate", "editor");
    rig.token("b", rig.controller().generation());
    rig.hostCalls(MenuMethods::kTranslateRestoreLast, QVariantMap{{"origin", "external"}});
    EXPECT_EQ(rig.controller().output(), "b");
    EXPECT_EQ(rig.controller().source(), Source::External);
    EXPECT_EQ(rig.sent(MenuMethods::kTranslateSetPanelWide).size(), 2); // asked again
}

// Copy drops trailing white space but keeps leading spaces. Paste depends on the source. For
// external text the controller sends kTranslatePaste and writes the pasteboard a second time. For
// editor text it hands the text over in kTranslateAcceptToEditor and leaves the pasteboard alone.
TEST(TranslateShortcutControllerTest, CopyAndPasteTrimTrailingWhiteSpace) {
    const struct {
        const char* source;
        const char* method;
    } cases[] = {{"external", MenuMethods::kTranslatePaste},
                 {"editor", MenuMethods::kTranslateAcceptToEditor}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        PanelRig rig;
        rig.show("The house is big", "translate", c.source);
        rig.finishWith("  La casa es grande\n\n \t");
        // The change count before copying is the base for counting pasteboard writes.
        const qint64 changes = rig.clipboard.changeCount();
        rig.controller().copy();
        EXPECT_EQ(rig.clipboard.text(), "  La casa es grande");
        rig.controller().paste();
        const QList<QVariantMap> calls = rig.sent(c.method);
        ASSERT_EQ(calls.size(), 1);
        if (QString(c.source) == "editor") {
            EXPECT_EQ(calls[0].value("text").toString(), "  La casa es grande");
            EXPECT_EQ(rig.clipboard.changeCount(), changes + 1); // only the copy wrote
        } else {
            EXPECT_EQ(rig.clipboard.changeCount(), changes + 2);
        }
    }
}

// Output that trims to nothing is neither written to the pasteboard nor pasted.
TEST(TranslateShortcutControllerTest, BlankOutputIsNeitherCopiedNorPasted) {
    PanelRig rig;
    rig.show("The house is big");
    rig.finishWith(" \n ");
    const qint64 changes = rig.clipboard.changeCount();
    rig.controller().copy();
    rig.controller().paste();
    EXPECT_EQ(rig.clipboard.changeCount(), changes);
    EXPECT_TRUE(rig.sent(MenuMethods::kTranslatePaste).isEmpty());
}

// Re-selecting the tone already shown, or choosing a custom tone of only spaces, leaves the
// session alone, so no cancel is sent. A real custom tone cancels once, clears the output, goes
// back to Loading and sends a request one generation later with the tone trimmed. That request
// arrives later, hence the wait.
TEST(TranslateShortcutControllerTest, ToneChangeCancelsAndRequestsAgain) {
    PanelRig rig;
    rig.show("the cat sat", "improve");
    rig.finishWith("Improved.");
    const qint64 before = rig.controller().generation();

    rig.controller().selectTone(ImprovementTone::improve()); // the tone already shown
    EXPECT_TRUE(rig.sent(MenuMethods::kTranslateCancel).isEmpty());

    rig.controller().selectCustomTone("   ");
    EXPECT_TRUE(rig.sent(MenuMethods::kTranslateCancel).isEmpty());

    rig.controller().selectCustomTone("  like a pirate ");
    ASSERT_TRUE(
        test::waitUntil([&] { return rig.sent(MenuMethods::kTranslateRequest).size() == 2; }));
    EXPECT_EQ(rig.sent(MenuMethods::kTranslateCancel).size(), 1);
    const QVariantMap request = rig.sent(MenuMethods::kTranslateRequest).last();
    EXPECT_EQ(request.value("tone").toString(), "like a pirate");
    EXPECT_EQ(request.value("mode").toString(), "improve");
    EXPECT_EQ(request.value("gen").toLongLong(), before + 1);
    EXPECT_EQ(rig.controller().status(), Status::Loading);
    EXPECT_EQ(rig.controller().output(), "");

    // After an error the same tone asks again.
    rig.hostCalls(MenuMethods::kTranslateError, QVariantMap{{"gen", before + 1}});
    // This is the same tone as the failed request, yet it is expected to ask again, because an
    // error ended that request.
    rig.controller().selectCustomTone("like a pirate");
    EXPECT_TRUE(
        test::waitUntil([&] { return rig.sent(MenuMethods::kTranslateRequest).size() == 3; }));
}

// Offered tones only apply in rewrite mode. In translate mode, selecting one sends no cancel and
// the label stays at the default tone.
TEST(TranslateShortcutControllerTest, TonesOutsideRewriteModeDoNothing) {
    PanelRig rig;
    rig.show("the cat sat", "translate");
    rig.controller().selectOfferedTone(1);
    EXPECT_TRUE(rig.sent(MenuMethods::kTranslateCancel).isEmpty());
    EXPECT_EQ(rig.controller().toneLabel(), "Improve");
}

// The model is expected to hold five offered tones, starting with "More professional". Selecting
// an offered row marks that row and not row 0, and a custom tone leaves all five rows unmarked.
TEST(TranslateShortcutControllerTest, TheToneModelHasNoDefaultChipAndMarksTheCurrentTone) {
    PanelRig rig;
    ToneListModel* tones = rig.controller().tones();
    ASSERT_EQ(tones->rowCount(), 5);
    EXPECT_EQ(tones->data(tones->index(0), ToneListModel::LabelRole), "More professional");
    rig.show("the cat sat", "improve");
    rig.controller().selectOfferedTone(2);
    const auto selected = [&](int row) {
        return tones->data(tones->index(row), ToneListModel::SelectedRole).toBool();
    };
    EXPECT_TRUE(selected(2));
    EXPECT_FALSE(selected(0));
    rig.controller().selectCustomTone("pirate");
    for (int row = 0; row < 5; ++row)
        EXPECT_FALSE(selected(row));
}

// At 200 pieces a second most pieces land within one frame of the last: the screen takes them
// together, the first at once, and only the line they extend changes.
TEST(TranslateShortcutControllerTest, StreamedPiecesReachTheScreenAtMostOncePerFrame) {
    using namespace std::chrono_literals;
    // A manual clock lets the test decide when a frame has passed, so the throttling is checked
    // without real waiting.
    test::ManualClock clock;
    PanelRig rig(clock);
    rig.show("The house is big. It is red.");
    const qint64 gen = rig.controller().generation();
    OutputParagraphModel& lines = *rig.controller().outputParagraphs();
    int notified = 0;
    QObject::connect(&rig.controller(), &Controller::outputChanged, [&] { ++notified; });
    QList<int> changedRows;
    QObject::connect(&lines, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from) { changedRows << from.row(); });
    int resets = 0;
    QObject::connect(&lines, &QAbstractItemModel::modelReset, [&] { ++resets; });

    // The first piece of a session shows at once. The next two arrive within the same frame and
    // are held, so output() already holds all three while the paragraph model still shows "La" and
    // outputChanged has fired once.
    rig.token("La", gen);
    EXPECT_EQ(lines.text(), "La");
    rig.token(" casa", gen);
    rig.token(" es grande.", gen);
    EXPECT_EQ(rig.controller().output(), "La casa es grande.");
    EXPECT_EQ(lines.text(), "La");
    EXPECT_EQ(notified, 1);

    // Once a frame passes, the held text reaches the paragraph model together, with one more
    // notification.
    clock.advance(Controller::kOutputFrame);
    EXPECT_EQ(lines.text(), "La casa es grande.");
    EXPECT_EQ(notified, 2);
    clock.advance(Controller::kOutputFrame); // nothing new: the next piece shows at once
    // The line feed opens a second paragraph straight away. " roja." is held again until done
    // flushes it, which brings the notifications to four.
    rig.token("\nEs", gen);
    EXPECT_EQ(lines.rowCount(), 2);
    rig.token(" roja.", gen);
    EXPECT_EQ(lines.text(), "La casa es grande.\nEs");
    rig.hostCalls(MenuMethods::kTranslateDone, QVariantMap{{"gen", gen}});
    EXPECT_EQ(lines.text(), "La casa es grande.\nEs roja.");
    EXPECT_EQ(notified, 4);
    // Only the rows that text extends report dataChanged, and the model is never reset while the
    // session streams.
    EXPECT_EQ(changedRows, (QList<int>{0, 0, 1}));
    EXPECT_EQ(resets, 0);

    // A new session starts from an empty screen, with nothing of the last one held back.
    rig.token(" tarde", gen);
    // The piece above is still held when the new show arrives. After a frame the model is empty,
    // so held text is discarded rather than carried into the next session.
    rig.show("Another text");
    clock.advance(Controller::kOutputFrame);
    EXPECT_EQ(lines.rowCount(), 0);
}

// The arguments are x, y, width and height. A frame of zero width is skipped. The laid-out frame
// goes to the host once, as a rect list with corner radius 16. That call arrives later, so the
// test waits for it.
TEST(TranslateShortcutControllerTest, CardFrameGoesStraightToTheChannel) {
    PanelRig rig;
    rig.controller().reportCardFrame(80, 60, 0, 100); // not laid out: nothing
    rig.controller().reportCardFrame(80, 60, 460, 200);
    ASSERT_TRUE(test::waitUntil(
        [&] { return !rig.sent(MenuMethods::kTranslateUpdateCardFrames).isEmpty(); }));
    const QVariantMap frame = rig.sent(MenuMethods::kTranslateUpdateCardFrames).value(0);
    EXPECT_EQ(rig.sent(MenuMethods::kTranslateUpdateCardFrames).size(), 1);
    EXPECT_EQ(frame.value("cornerRadius").toDouble(), 16.0);
    const QVariantMap rect = frame.value("rects").toList().value(0).toMap();
    EXPECT_EQ(rect, (QVariantMap{{"x", 80.0}, {"y", 60.0}, {"w", 460.0}, {"h", 200.0}}));
}

} // namespace
} // namespace zorvik
