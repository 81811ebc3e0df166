/*
 * Drives the translate engine's screen in a real window through the method channel a host uses,
 * then checks what the visual tree shows and which calls come back. ScreenRig links a recording
 * host channel to the engine, runs the translate entry point, waits for the window to be exposed
 * and counts swapped frames from then on. The tests cover the card for each mode and status, the
 * result and tone chips, keys, scrolling, the animated widening, the display font and the pace of
 * the aura's animation.
 */
#include "app/core/engine/AppEngine.h"
#include "app/entry/TranslateMainEntryPoint.h"
#include "app/features/translate_shortcut/presentation/AiAuraRim.h"
#include "app/features/translate_shortcut/presentation/TranslateShortcutController.h"
#include "channel/MenuMethods.h"
#include "platform/fake/FakePasteboard.h"
#include "support/FutureWait.h"
#include "support/QStringPrinter.h"
#include "support/RecordingChannel.h"
#include "support/SteppedAnimationDriver.h"

#include <QElapsedTimer>
#include <QFontInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

using Controller = TranslateShortcutController;
using test::SteppedAnimationDriver;
using test::waitUntil;

// Every item below the root in the visual tree (delegates have no QObject parent there).
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    // Walks the subtree depth first, in child order, so items are found in the order the tree
    // holds them.
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name)
            found.append(child);
        collect(child, name, found);
    }
}

PlatformServices platformWith(Pasteboard& clipboard) {
    PlatformServices services;
    // The pasteboard is held by pointer, so the clipboard must outlive the services.
    services.pasteboard = &clipboard;
    services.version = {"1.2.0", "7"};
    return services;
}

// The translate engine's whole screen in a shown window, with a recording host.
struct ScreenRig {
    explicit ScreenRig(QSize size = {620, 580}) {
        window.resize(size);
        // Linked before the entry point runs, so the engine is connected to the host from its
        // start.
        MethodChannel::link(host.channel, engine.channel());
        TranslateMainEntryPoint::run(engine);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Connected after exposure, so frames counts only frames drawn from here on.
        QObject::connect(&window, &QQuickWindow::frameSwapped, [this] { ++frames; });
    }

    // The controller the entry point registered in the engine's services.
    Controller& controller() { return engine.services().find<Controller>(); }
    QQuickItem* find(const char* name) const {
        // findChild searches the QObject tree; collect is used for items that are only in the
        // visual tree.
        return engine.rootItem()->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    QQuickItem* panel() const { return find("translatePanel"); }
    QQuickItem* card() const { return panel()->property("card").value<QQuickItem*>(); }
    bool shown(const char* name) const {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }

    void hostCalls(const char* method, const QVariant& arguments = {}) {
        // A call that gives no value fails the test here.
        ASSERT_TRUE(host.call(QString::fromLatin1(method), arguments).has_value());
    }
    void show(const QString& text, const QString& mode, const QString& source = "external") {
        hostCalls(MenuMethods::kTranslateShow,
                  QVariantMap{{"text", text}, {"mode", mode}, {"source", source}});
    }
    void answer(const QString& text) {
        // Both calls carry the controller's current generation.
        hostCalls(MenuMethods::kTranslateToken,
                  QVariantMap{{"token", text}, {"gen", controller().generation()}});
        hostCalls(MenuMethods::kTranslateDone, QVariantMap{{"gen", controller().generation()}});
    }
    // The answer as its lines on screen show it.
    QString outputText() const {
        QList<QQuickItem*> lines;
        // Output lines are delegates, so they are gathered from the visual tree.
        collect(engine.rootItem(), "outputLine", lines);
        QStringList texts;
        for (QQuickItem* line : lines)
            texts << line->property("text").toString();
        return texts.join('\n');
    }
    int sent(const char* method) {
        // Processes events first, so calls still queued are recorded before counting.
        QCoreApplication::processEvents();
        return int(host.methods().count(QString::fromLatin1(method)));
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&window, key, modifiers);
        QCoreApplication::processEvents();
    }

    // Declared before the engine, so clipboard and window exist when the engine is built and are
    // destroyed after it.
    FakePasteboard clipboard;
    QQuickWindow window;
    AppEngine engine{&window, platformWith(clipboard)};
    test::RecordingChannel host;
    int frames = 0;
};

TEST(TranslatePanelScreenTest, TheCardFollowsModeAndStatus) {
    const struct {
        const char* mode;
        const char* text;
        const char* step; // "token", "error" or nothing
        const char* title;
        const char* body;
        bool toneBar;
    } cases[] = {
        {"translate", "The house is big", nullptr, "Translate", "loadingBody", false},
        {"translate", "The house is big", "token", "Translate", "resultBody", false},
        {"spelling", "Teh house", "error", "Spelling", "errorBody", false},
        {"spelling", "  ", nullptr, "Spelling", "emptyBody", false},
        {"improve", "the cat sat", "token", "Improve", "resultBody", true},
        {"improve", "", nullptr, "Improve", "emptyBody", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + (c.step ? c.step : "shown"));
        ScreenRig rig;
        rig.show(c.text, c.mode);
        if (c.step && QString(c.step) == "token")
            rig.answer("Answer");
        if (c.step && QString(c.step) == "error")
            rig.hostCalls(
                MenuMethods::kTranslateError,
                QVariantMap{{"message", "The AI is busy"}, {"gen", rig.controller().generation()}});
        EXPECT_EQ(rig.find("title")->property("text").toString(), c.title);
        EXPECT_TRUE(rig.shown(c.body));
        EXPECT_EQ(rig.shown("RewriteToneField"), c.toneBar);
        EXPECT_EQ(rig.shown("pasteButton"), QString(c.body) == "resultBody");
    }
}

TEST(TranslatePanelScreenTest, ResultShowsOriginalAndOutputAndTheRightAction) {
    ScreenRig rig;
    // Shown from the editor, the original is shown and the paste button offers Accept.
    rig.show("The house is big", "translate", "editor");
    rig.answer("La casa es grande");
    EXPECT_TRUE(rig.shown("originalSection"));
    EXPECT_EQ(rig.outputText(), "La casa es grande");
    EXPECT_TRUE(rig.find("pasteButton")->property("text").toString().contains("Accept"));

    // A restored result without original: only the result section.
    rig.hostCalls(MenuMethods::kTranslatePanelShown);
    rig.show("", "translate");
    // After the panel-shown call, an empty show and a restore from an external origin, the button
    // offers Paste.
    rig.hostCalls(MenuMethods::kTranslateRestoreLast, QVariantMap{{"origin", "external"}});
    EXPECT_TRUE(rig.find("pasteButton")->property("text").toString().contains("Paste"));
    EXPECT_TRUE(rig.shown("resultBody"));
}

TEST(TranslatePanelScreenTest, ToneChipsLeaveOutTheDefaultAndMarkTheChosenOne) {
    ScreenRig rig;
    rig.show("the cat sat", "improve");
    rig.answer("The cat sat down.");
    QList<QQuickItem*> chips;
    collect(rig.engine.rootItem(), "toneChip", chips);
    // Five chips, none of them labelled with the mode's own name, Improve.
    ASSERT_EQ(chips.size(), 5);
    QStringList labels;
    for (QQuickItem* chip : chips)
        labels << chip->property("text").toString();
    EXPECT_FALSE(labels.contains("Improve"));
    EXPECT_TRUE(labels.contains("More professional"));

    QQuickItem* direct = chips[labels.indexOf("More direct")];
    // Invoking clicked directly emits the chip's signal without a mouse.
    QMetaObject::invokeMethod(direct, "clicked");
    // Polled, since the highlight follows the controller's tone.
    ASSERT_TRUE(waitUntil([&] { return direct->property("highlighted").toBool(); }));
    EXPECT_EQ(rig.controller().toneLabel(), "More direct");
    for (QQuickItem* chip : chips)
        EXPECT_EQ(chip->property("highlighted").toBool(), chip == direct);
}

TEST(TranslatePanelScreenTest, KeysCopyPasteAndDismissOnlyWhereTheyShould) {
    ScreenRig rig;
    rig.show("the cat sat", "improve");
    rig.press(Qt::Key_Return); // no result yet: ignored
    EXPECT_EQ(rig.sent(MenuMethods::kTranslatePaste), 0);

    // The answer ends in a newline, but the text copied below has none.
    rig.answer("The cat sat down.\n");
    rig.press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(rig.clipboard.text(), "The cat sat down.");
    rig.press(Qt::Key_Return);
    // Paste reaches the host as a call.
    EXPECT_TRUE(waitUntil([&] { return rig.sent(MenuMethods::kTranslatePaste) == 1; }));

    // Typing a custom tone: C and Enter belong to the field; Escape still dismisses.
    QQuickItem* field = rig.find("RewriteToneField");
    field->forceActiveFocus();
    const qint64 changes = rig.clipboard.changeCount();
    rig.press(Qt::Key_C);
    EXPECT_EQ(rig.clipboard.changeCount(), changes);
    // With the field focused, C types into it and leaves the clipboard's change count as it was.
    EXPECT_EQ(field->property("text").toString(), "c");
    rig.press(Qt::Key_Escape);
    // Escape hides the panel even with the field focused.
    EXPECT_TRUE(waitUntil([&] { return rig.sent(MenuMethods::kTranslateHidePanel) == 1; }));
    rig.press(Qt::Key_Return); // a custom tone "c": the request goes again, focus back
    EXPECT_TRUE(waitUntil([&] { return rig.sent(MenuMethods::kTranslateRequest) == 2; }));
    EXPECT_FALSE(field->hasActiveFocus());
    // Return sends a second request call in all and takes focus from the field, while paste stays
    // at one.
    EXPECT_EQ(rig.sent(MenuMethods::kTranslatePaste), 1);
}

TEST(TranslatePanelScreenTest, ArrowsScrollALongAnswerWithinItsBounds) {
    ScreenRig rig;
    rig.show("the cat sat", "translate");
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QString("Line %1").arg(i);
    // 40 lines, long enough for the body to scroll.
    rig.answer(lines.join('\n'));
    QQuickItem* body = rig.panel()->property("body").value<QQuickItem*>();
    ASSERT_TRUE(body);
    // The body's contentY is its scroll offset.
    const auto offset = [body] { return body->property("contentY").toReal(); };
    rig.press(Qt::Key_Up); // already at the top
    EXPECT_EQ(offset(), 0);
    rig.press(Qt::Key_Down);
    // Each Down moves the offset by 56; polled, since the offset may not change at once.
    EXPECT_TRUE(waitUntil([&] { return offset() == 56; }));
    rig.press(Qt::Key_Down);
    EXPECT_TRUE(waitUntil([&] { return offset() == 112; }));
    rig.press(Qt::Key_Up);
    // Up goes back one step, to 56.
    EXPECT_TRUE(waitUntil([&] { return offset() == 56; }));
}

TEST(TranslatePanelScreenTest, WideningAnimatesTheCardAndReportsItAtMostOncePerFrame) {
    SteppedAnimationDriver driver;
    // The stepped driver replaces the animation clock, so animations advance only when driver.step
    // is called.
    driver.install();
    ScreenRig rig({1060, 640});
    rig.show(QString(300, 'a'), "translate");
    QQuickItem* card = rig.card();
    // 300 characters still start on a card 460 wide.
    EXPECT_EQ(card->width(), 460);

    rig.hostCalls(MenuMethods::kTranslateToken,
                  QVariantMap{{"token", "b"}, {"gen", rig.controller().generation()}});
    // A single token switches the controller to wide.
    ASSERT_TRUE(rig.controller().wide());
    const int framesBefore = rig.frames;
    const int reportsBefore = rig.sent(MenuMethods::kTranslateUpdateCardFrames);
    QList<qreal> widths;
    // Fifteen steps of 20 ms, 300 ms in all, each waiting up to a second for a frame before the
    // width is read.
    for (int t = 0; t < 300; t += 20) {
        const int drawn = rig.frames;
        driver.step(20);
        waitUntil([&] { return rig.frames > drawn; }, 1000);
        widths.append(card->width());
    }
    EXPECT_EQ(card->width(), 960);
    EXPECT_GT(widths[2], 460);
    EXPECT_LT(widths[2], 960);
    // The width ends at 960, lies between the two at the third step and never shrinks.
    EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()));
    const int reports = rig.sent(MenuMethods::kTranslateUpdateCardFrames) - reportsBefore;
    EXPECT_GE(reports, 3);
    // At least three frame reports, and at most one per drawn frame plus one.
    EXPECT_LE(reports, rig.frames - framesBefore + 1);
    // Uses the last call only if it is a card frame report.
    const QVariantMap last = rig.host.calls.last().method == MenuMethods::kTranslateUpdateCardFrames
                                 ? rig.host.calls.last().arguments.toMap()
                                 : QVariantMap();
    // Puts the normal animation clock back.
    driver.uninstall();
    if (!last.isEmpty()) {
        const QVariantMap rect = last.value("rects").toList().value(0).toMap();
        // The first rectangle of the last report has the full width, and the corner radius is 16.
        EXPECT_EQ(rect.value("w").toDouble(), 960);
        EXPECT_EQ(last.value("cornerRadius").toDouble(), 16.0);
    }
}

TEST(TranslatePanelScreenTest, TheDisplayFontIsLoadedAndTheAuraBreathes) {
    ScreenRig rig;
    const QFont font = rig.engine.rootItem()->property("font").value<QFont>();
    // QFontInfo gives the family actually matched, so this fails if the display font was not
    // loaded.
    EXPECT_EQ(QFontInfo(font).family(), "Montserrat Alternates");
    EXPECT_NEAR(AiAuraRim::intensityAt(0), 0.31, 1e-9);
    EXPECT_NEAR(AiAuraRim::intensityAt(0.25), 0.40, 1e-9);
    // intensityAt is a static function of the cycle position: 0.31 at the start, 0.40 at a quarter
    // and 0.22 at three quarters.
    EXPECT_NEAR(AiAuraRim::intensityAt(0.75), 0.22, 1e-9);
    auto* rim = rig.engine.rootItem()->findChild<AiAuraRim*>();
    ASSERT_TRUE(rim);
    const int painted = rim->paintCount();
    // The rim repaints at least twice within two seconds.
    EXPECT_TRUE(waitUntil([&] { return rim->paintCount() > painted + 1; }, 2000));
}

// The panel lives hidden most of the time; its rim must not run the animation clock then.
TEST(TranslatePanelScreenTest, TheAuraTurnsOnlyWhileThePanelIsOnScreen) {
    ScreenRig rig;
    auto* rim = rig.engine.rootItem()->findChild<AiAuraRim*>();
    ASSERT_TRUE(rim);
    // The turn animation is a child object named auraTurn.
    QObject* turn = rim->findChild<QObject*>("auraTurn");
    ASSERT_TRUE(turn);
    // True if the rim's progress changes within five seconds.
    const auto turns = [&] {
        const qreal from = rim->progress();
        return waitUntil([&] { return rim->progress() != from; }, 5000);
    };
    EXPECT_TRUE(turn->property("running").toBool());
    EXPECT_TRUE(turns());

    rig.window.hide();
    QCoreApplication::processEvents();
    // Hiding the window stops the turn.
    EXPECT_FALSE(turn->property("running").toBool());

    rig.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
    // Showing the window again starts it once more.
    EXPECT_TRUE(turn->property("running").toBool());
    EXPECT_TRUE(turns());
}

// A panel at rest shows nothing that moves but the aura, and the aura draws one frame a step of
// its angle, the glow's changes included: never more often than its steps fall due.
TEST(TranslatePanelScreenTest, AtRestOnlyTheAurasStepsDrawFrames) {
    ScreenRig rig;
    rig.show("", "translate");
    // A condition that is never true, so this is a 300 ms pause.
    waitUntil([] { return false; }, 300); // the show is drawn
    QElapsedTimer clock;
    clock.start();
    const int before = rig.frames;
    waitUntil([] { return false; }, 1500);
    const int frames = rig.frames - before;
    EXPECT_GE(frames, 1);
    // At least one frame shows that the aura still draws; the upper bound is one frame per aura
    // step over the elapsed time, with two frames of slack.
    EXPECT_LE(frames, clock.elapsed() / AiAuraRim::stepMs() + 2);
}

} // namespace
} // namespace zorvik
