#include "runner/panels/TranslatePanelController.h"

#include "app/core/engine/AppEngine.h"
#include "app/features/translate_shortcut/presentation/TranslateShortcutController.h"
#include "channel/MenuMethods.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/MemoryKeyValueStore.h"
#include "platform/fake/RecordingUrlOpener.h"
#include "platform/fake/TempAppDirectories.h"
#include "runner/panels/TranslateCardBackdrop.h"
#include "runner/panels/TranslatePanelWindow.h"
#include "runner/relays/TelemetryRelay.h"
#include "runner/relays/TranslationRelay.h"
#include "runner/windows/EngineHost.h"
#include "support/FutureWait.h"
#include "support/ManualClock.h"
#include "support/QStringPrinter.h"
#include "support/RecordingChannel.h"

#include <QScreen>
#include <gtest/gtest.h>

using namespace zorvik;
using test::RecordingChannel;
using test::waitUntil;
using namespace std::chrono_literals;

namespace {

using Panel = TranslateShortcutController;

// The translate panel with its real engine; the main engine is a recording stand-in, and time
// moves only when the test says so.
struct PanelHostRig {
    enum class View { atOnce, held };

    explicit PanelHostRig(View view = View::atOnce) {
        MethodChannel::link(notesHost, notes.channel);
        relay.notesChannel = &notesHost;
        telemetry.notesChannel = &notesHost;
        platform.directories = &directories;
        platform.preferences = &preferences;
        platform.userDefaults = &preferences;
        platform.pasteboard = &pasteboard;
        platform.urlOpener = &urlOpener;
        TranslatePanelController::Actions actions;
        actions.isTrusted = [this] { return trusted; };
        actions.pasteBack = [this](std::function<void()> hide, MethodChannel::Reply answer) {
            hide();
            answer(MethodResult::success(pasteAnswer));
        };
        controller = std::make_unique<TranslatePanelController>(platform, relay, telemetry,
                                                                std::move(actions), clock);
        if (view == View::held)
            controller->holdView();
        EXPECT_TRUE(controller->initialize());
    }

    Panel& app() { return controller->engineHost()->engine().services().find<Panel>(); }

    // A call from the panel's App to the host, with the host's answer.
    MethodResult callHost(const char* method, const QVariant& arguments = {}) {
        std::optional<MethodResult> result;
        controller->handle(MethodCall{QString::fromLatin1(method), arguments},
                           [&](const MethodResult& r) { result = r; });
        return result.value_or(MethodResult::error("NO_ANSWER"));
    }

    QStringList mainMethods() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return notes.methods();
    }
    QList<QVariantMap> telemetryEvents() {
        QList<QVariantMap> events;
        for (const MethodCall& call : notes.calls) {
            if (call.method == MenuMethods::kTelemetryEvent)
                events.append(call.arguments.toMap());
        }
        return events;
    }

    test::ManualClock clock;
    TempAppDirectories directories;
    MemoryKeyValueStore preferences;
    FakePasteboard pasteboard;
    RecordingUrlOpener urlOpener;
    PlatformServices platform;
    MethodChannel notesHost{QStringLiteral("com.zorvik.app/menu")};
    RecordingChannel notes;
    TranslationRelay relay;
    TelemetryRelay telemetry;
    bool trusted = true;
    QString pasteAnswer = QStringLiteral("pasted"); // what the paste-back answers
    std::unique_ptr<TranslatePanelController> controller;
};

// A held view is built once: while the capture waits for the copy, or else by the first show.
// Only a built view is told to get its first frame ready.
TEST(TranslatePanelControllerTest, AHeldViewIsBuiltOnceAheadOfTheFirstShowOrByIt) {
    for (const bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "built ahead" : "built by the show");
        PanelHostRig rig{PanelHostRig::View::held};
        int prepared = 0;
        QObject::connect(&rig.app(), &Panel::panelWillShow, [&] { ++prepared; });
        const auto root = [&] { return rig.controller->engineHost()->engine().rootItem(); };

        rig.controller->prepareShow();
        QCoreApplication::processEvents();
        EXPECT_FALSE(root());
        EXPECT_EQ(prepared, 0);
        if (ahead) {
            rig.controller->buildViewAhead();
            ASSERT_TRUE(root());
            EXPECT_TRUE(waitUntil([&] { return prepared == 1; }));
        }
        rig.controller->showPanel(false);
        const QQuickItem* shown = root();
        ASSERT_TRUE(shown);
        rig.controller->buildViewAhead();
        rig.controller->prepareShow();
        EXPECT_TRUE(waitUntil([&] { return prepared == (ahead ? 2 : 1); }));
        EXPECT_EQ(root(), shown);
    }
}

TEST(TranslatePanelControllerTest, FreshShowBlacksOutUntilTheFailsafeOfTheLastShow) {
    PanelHostRig rig;
    const qint64 epoch = rig.controller->currentCaptureEpoch();
    rig.controller->showPanel(false);
    EXPECT_EQ(rig.controller->currentCaptureEpoch(), epoch + 1);
    EXPECT_TRUE(rig.controller->panelWindow()->isVisible());
    EXPECT_EQ(rig.controller->panelWindow()->size(), TranslatePanelWindow::kCompactSize);
    EXPECT_TRUE(rig.controller->contentBlackedOut());
    EXPECT_EQ(rig.controller->panelWindow()->contentItem()->opacity(), 0.0);
    EXPECT_EQ(rig.clock.requestedDelays(),
              (std::vector{TranslatePanelController::kBlackoutFailsafe}));

    // A second show replaces the failsafe: the first one no longer reveals anything.
    rig.clock.advance(100ms);
    rig.controller->showPanel(false);
    rig.clock.advance(TranslatePanelController::kBlackoutFailsafe - 100ms);
    EXPECT_TRUE(rig.controller->contentBlackedOut());
    rig.clock.advance(100ms);
    EXPECT_FALSE(rig.controller->contentBlackedOut());
    EXPECT_EQ(rig.controller->panelWindow()->contentItem()->opacity(), 1.0);
    ASSERT_TRUE(waitUntil([&] { return rig.mainMethods().count("headlessTranslateCancel") == 2; }));
}

TEST(TranslatePanelControllerTest, TheAppRevealsThePanelAfterItsFirstFrame) {
    PanelHostRig rig;
    rig.controller->showPanel(false);
    EXPECT_TRUE(rig.controller->contentBlackedOut());
    // "translatePanelShown" → the App resets, draws, and answers "translatePanelReady".
    EXPECT_TRUE(waitUntil([&] { return !rig.controller->contentBlackedOut(); }));
}

TEST(TranslatePanelControllerTest, PanelReadyEndsTheBlackoutAndRestoreNeverCancels) {
    PanelHostRig rig;
    rig.controller->showPanel(false);
    rig.callHost(MenuMethods::kTranslatePanelReady);
    EXPECT_FALSE(rig.controller->contentBlackedOut());

    ASSERT_TRUE(waitUntil([&] { return rig.mainMethods().contains("headlessTranslateCancel"); }));
    rig.notes.calls.clear();
    rig.controller->showPanel(true, TranslateSource::External);
    EXPECT_FALSE(rig.controller->contentBlackedOut());
    // The App hears "translateRestoreLast": nothing finished yet, so it shows its error.
    ASSERT_TRUE(waitUntil([&] { return rig.app().status() == Panel::Status::Error; }));
    EXPECT_EQ(rig.app().errorMessage(), "No previous result to restore.");
    EXPECT_FALSE(rig.mainMethods().contains("headlessTranslateCancel"));
}

TEST(TranslatePanelControllerTest, DeliveryOfTheCurrentEpochReachesTheModelThroughTheRelay) {
    PanelHostRig rig;
    rig.controller->showPanel(false);
    rig.controller->deliver(QStringLiteral("The house is big"),
                            rig.controller->currentCaptureEpoch(), TranslateMode::Spelling);
    EXPECT_EQ(rig.controller->currentMode, TranslateMode::Spelling);
    ASSERT_TRUE(waitUntil([&] { return rig.mainMethods().contains("headlessTranslate"); }));
    const QVariantMap request = rig.notes.calls.last().arguments.toMap();
    EXPECT_EQ(request.value("text").toString(), "The house is big");
    EXPECT_EQ(request.value("mode").toString(), "spelling");
    EXPECT_EQ(request.value("direction").toString(), "enToEs");
    EXPECT_EQ(rig.app().source(), Panel::Source::External);
}

TEST(TranslatePanelControllerTest, StaleDeliveryIsDroppedAndCancels) {
    PanelHostRig rig;
    rig.controller->showPanel(false);
    const qint64 epoch = rig.controller->currentCaptureEpoch();
    rig.controller->hidePanel(QStringLiteral("test"));
    rig.mainMethods();
    rig.notes.calls.clear();
    rig.controller->currentMode = TranslateMode::Translate;
    rig.controller->deliver(QStringLiteral("late"), epoch, TranslateMode::Improve);
    ASSERT_TRUE(waitUntil([&] { return !rig.mainMethods().isEmpty(); }));
    EXPECT_EQ(rig.mainMethods(), QStringList{"headlessTranslateCancel"});
    EXPECT_EQ(rig.controller->currentMode, TranslateMode::Translate);
    EXPECT_NE(rig.app().original(), QString("late"));
}

TEST(TranslatePanelControllerTest, TheSwitchChecksItsArguments) {
    PanelHostRig rig;
    const struct {
        const char* method;
        QVariant arguments;
        bool badArgs;
    } cases[] = {
        {MenuMethods::kTranslateRequest, QVariantMap{{"text", "hola"}}, true},
        {MenuMethods::kTranslateRequest, QVariant("hola"), true},
        {MenuMethods::kTranslateRequest, QVariantMap{{"text", "hola"}, {"direction", 3}}, true},
        {MenuMethods::kOpenUrl, QVariant(qint64(1)), true},
        {MenuMethods::kOpenUrl, QVariant("javascript:alert(1)"), true},
        {MenuMethods::kOpenUrl, QVariant("ftp://example.org/file"), true},
        {MenuMethods::kOpenUrl, QVariant("file:///etc/passwd"), true},
        {MenuMethods::kOpenUrl, QVariant("https://example.org/"), false},
        {MenuMethods::kOpenUrl, QVariant("mailto:someone@example.org"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + (" " + c.arguments.toString().toStdString()));
        const MethodResult result = rig.callHost(c.method, c.arguments);
        EXPECT_EQ(result.kind == MethodResult::Kind::Error, c.badArgs);
        if (c.badArgs) {
            EXPECT_EQ(result.errorCode, "BAD_ARGS");
            EXPECT_TRUE(result.errorMessage.toString() ==
                            "translateRequest requiere {text, direction}" ||
                        result.errorMessage.toString() == "openUrl requiere una URL válida");
        }
    }
    EXPECT_EQ(rig.urlOpener.opened.size(), 2);
    EXPECT_FALSE(rig.mainMethods().contains("headlessTranslate"));

    rig.callHost(MenuMethods::kTranslateRequest,
                 QVariantMap{{"text", "hola"}, {"direction", "auto"}});
    ASSERT_TRUE(waitUntil([&] { return rig.mainMethods().contains("headlessTranslate"); }));
    EXPECT_EQ(rig.notes.calls.last().arguments, (QVariantMap{{"text", "hola"},
                                                             {"direction", "auto"},
                                                             {"mode", "translate"},
                                                             {"tone", ""},
                                                             {"gen", qint64(0)}}));
    EXPECT_FALSE(
        rig.controller->handle(MethodCall{"clipboardHidePanel", {}}, [](const MethodResult&) {}));
}

TEST(TranslatePanelControllerTest, HideReportsTheOutcomeOfTheSession) {
    const struct {
        const char* name;
        bool trusted;
        const char* call;
        const char* pasteBackAnswer;
        const char* answer;
        const char* outcome;
    } cases[] = {
        {"dismissed with Esc", true, MenuMethods::kTranslateHidePanel, "pasted", nullptr,
         "dismissed"},
        {"pasted", true, MenuMethods::kTranslatePaste, "pasted", "pasted", "pasted"},
        {"paste whose keystroke was skipped", true, MenuMethods::kTranslatePaste, "copiedOnly",
         "copiedOnly", "dismissed"},
        {"paste without trust", false, MenuMethods::kTranslatePaste, "pasted", "notTrusted",
         "dismissed"},
        {"accepted into the editor", true, MenuMethods::kTranslateAcceptToEditor, "pasted", nullptr,
         "accepted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelHostRig rig;
        rig.trusted = c.trusted;
        rig.pasteAnswer = c.pasteBackAnswer;
        rig.controller->currentMode = TranslateMode::Improve;
        rig.controller->showPanel(false);
        const MethodResult result = rig.callHost(c.call);
        if (c.answer) {
            EXPECT_EQ(result.value.toString(), c.answer);
        }
        if (rig.controller->panelWindow()->isVisible())
            rig.controller->hidePanel(QStringLiteral("test"));
        EXPECT_FALSE(rig.controller->panelWindow()->isVisible());
        ASSERT_TRUE(waitUntil([&] { return !rig.telemetryEvents().isEmpty(); }));
        const QVariantMap event = rig.telemetryEvents().first();
        EXPECT_EQ(event.value("name").toString(), "ai_action_completed");
        EXPECT_EQ(event.value("props").toMap(),
                  (QVariantMap{{"mode", "improve"}, {"outcome", c.outcome}}));
        // A hidden panel hides again without a second report.
        rig.controller->hidePanel(QStringLiteral("again"));
        QCoreApplication::processEvents();
        EXPECT_EQ(rig.telemetryEvents().size(), 1);
    }
}

TEST(TranslatePanelControllerTest, CardFramesPlaceTheBackdropWithoutFlipping) {
    PanelHostRig rig;
    rig.controller->showPanel(false);
    const QVariantMap frame{{"x", 20}, {"y", 30}, {"w", 400}, {"h", 200}};
    rig.callHost(MenuMethods::kTranslateUpdateCardFrames,
                 QVariantMap{{"rects", QVariantList{frame}}, {"cornerRadius", 16.0}});
    TranslateCardBackdrop* backdrop = rig.controller->backdrop();
    EXPECT_TRUE(backdrop->isVisible());
    EXPECT_EQ(QRectF(backdrop->position(), backdrop->size()), QRectF(20, 30, 400, 200));
    EXPECT_EQ(backdrop->cornerRadius(), 16.0);
    EXPECT_LT(backdrop->z(), 0); // below the engine's view

    QVariantMap noHeight = frame;
    noHeight.remove("h");
    rig.callHost(MenuMethods::kTranslateUpdateCardFrames,
                 QVariantMap{{"rects", QVariantList{noHeight}}});
    EXPECT_FALSE(backdrop->isVisible());
}

TEST(TranslatePanelControllerTest, WideKeepsTheCentreInsideTheScreenAndEveryShowIsCompact) {
    PanelHostRig rig;
    rig.callHost(MenuMethods::kTranslateSetPanelWide, QVariantMap{{"wide", true}});
    EXPECT_EQ(rig.controller->panelWindow()->size(), TranslatePanelWindow::kCompactSize); // hidden

    rig.controller->showPanel(false);
    TranslatePanelWindow* window = rig.controller->panelWindow();
    const QPoint centre = window->geometry().center();
    rig.callHost(MenuMethods::kTranslateSetPanelWide, QVariantMap{{"wide", true}});
    const QRect visible = window->screen()->availableGeometry();
    const QSize wide = TranslatePanelWindow::kWideSize.boundedTo(visible.size() - QSize(40, 40));
    EXPECT_EQ(window->size(), wide);
    EXPECT_TRUE(visible.contains(window->geometry()));
    EXPECT_LE((window->geometry().center() - centre).manhattanLength(), 2);

    rig.controller->showPanel(false);
    EXPECT_EQ(window->size(), TranslatePanelWindow::kCompactSize);
}

} // namespace

// Right after a show the focus can bounce away while the window manager settles: the panel takes
// it back. Once the grace is over, a focus lost for good hides it.
TEST(TranslatePanelControllerTest, AFocusLossWithinTheGraceIsTakenBackAndLaterHides) {
    PanelHostRig rig;
    QWindow elsewhere;
    elsewhere.resize(100, 100);
    elsewhere.show();
    rig.controller->showPanel(false);
    QWindow* panel = rig.controller->panelWindow();
    ASSERT_TRUE(waitUntil([&] { return panel->isActive(); }));
    int losses = 0;
    QObject::connect(panel, &QWindow::activeChanged, panel, [&] { losses += !panel->isActive(); });

    rig.clock.advance(TranslatePanelController::kResignGrace - 1ms);
    elsewhere.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return losses == 1 && panel->isActive(); }));
    EXPECT_TRUE(panel->isVisible());

    rig.clock.advance(1ms);
    elsewhere.requestActivate();
    EXPECT_TRUE(waitUntil([&] { return !panel->isVisible(); }));
}
