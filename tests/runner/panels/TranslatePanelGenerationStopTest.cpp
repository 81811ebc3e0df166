#include "runner/panels/TranslatePanelController.h"

#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/features/ai_assist/data/GemmaInferenceEngine.h"
#include "app/features/ai_assist/data/LlmImprovementService.h"
#include "app/features/ai_assist/data/LlmSpellingCorrectionService.h"
#include "app/features/ai_assist/data/LlmTranslationService.h"
#include "app/features/ai_assist/presentation/HeadlessTranslationController.h"
#include "app/features/translate_shortcut/presentation/TranslateShortcutController.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/MemoryKeyValueStore.h"
#include "platform/fake/TempAppDirectories.h"
#include "runner/channel/HostMethodRouter.h"
#include "runner/channel/NotesChannelHandler.h"
#include "runner/panels/TranslatePanelWindow.h"
#include "runner/relays/TelemetryRelay.h"
#include "runner/relays/TranslationRelay.h"
#include "runner/windows/EngineHost.h"
#include "support/FakeModelRuntime.h"
#include "support/FutureWait.h"
#include "support/ManualClock.h"
#include "support/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace zorvik;
using test::waitUntil;

namespace {

using Panel = TranslateShortcutController;

// The translate panel with its engine, the host's relay and notes switch, and a main engine
// whose headless translation streams from the fake runtime only as the test lets pieces out.
struct StreamingRig {
    StreamingRig() {
        runtime.script.pieces = {"Hola", " mi", " amigo", " de", " siempre"};
        runtime.script.holdPieces = true;
        const QString path = runtime.downloadedModelPath(model.fileName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(64));
        runtime.setRecord(ModelInstallRecord{model.fileName, path, true, 64});

        const ModelProfile profile = ModelProfile::gemma(model);
        auto engine = std::make_shared<GemmaInferenceEngine>(&runtime, profile);
        headless = std::make_unique<HeadlessTranslationController>(
            MenuChannelRouter::instance(main), engine,
            std::make_shared<LlmTranslationService>(engine, profile),
            std::make_shared<LlmSpellingCorrectionService>(engine, profile),
            std::make_shared<LlmImprovementService>(engine, profile), clock);
        headless->onInit();

        MethodChannel::link(notesHost, main.channel());
        HostMethodRouter chain;
        chain.add([this](const MethodCall& call, const MethodChannel::Reply& answer) {
            return notesSwitch.handle(call, answer);
        });
        chain.install(notesHost);
        relay.notesChannel = &notesHost;
        telemetry.notesChannel = &notesHost;

        platform.directories = &directories;
        platform.preferences = &preferences;
        platform.userDefaults = &preferences;
        platform.pasteboard = &pasteboard;
        panel = std::make_unique<TranslatePanelController>(platform, relay, telemetry,
                                                           TranslatePanelController::Actions{});
        EXPECT_TRUE(panel->initialize());
    }

    Panel& app() { return panel->engineHost()->engine().services().find<Panel>(); }

    QTemporaryDir dir;
    TempAppDirectories directories;
    MemoryKeyValueStore preferences;
    FakePasteboard pasteboard;
    PlatformServices platform;
    test::ManualClock clock;
    test::FakeModelRuntime runtime{dir.path()};
    ModelDescriptor model{"model.gguf", QUrl("https://models.test/model.gguf"), 64, {}};
    AppEngine main{nullptr, platform};
    std::unique_ptr<HeadlessTranslationController> headless;
    MethodChannel notesHost{MenuChannelRouter::kChannelName};
    TranslationRelay relay;
    TelemetryRelay telemetry;
    NotesChannelHandler notesSwitch{relay, nullptr, [] {}};
    std::unique_ptr<TranslatePanelController> panel;
};

} // namespace

// Esc, a click elsewhere or a switch to another application: the generation stops with the panel
// and nothing more is decoded into the hidden one.
TEST(TranslatePanelGenerationStopTest, ClosingThePanelStopsTheRunningGeneration) {
    const struct {
        const char* name;
        std::function<void(StreamingRig&)> close;
    } cases[] = {
        {"Esc", [](StreamingRig& rig) { rig.app().dismiss(); }},
        {"focus lost",
         [](StreamingRig& rig) { rig.panel->hidePanel(QStringLiteral("focus lost")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamingRig rig;
        rig.panel->showPanel(false);
        ASSERT_TRUE(waitUntil([&] { return rig.app().status() == Panel::Status::Loading; }));
        rig.panel->deliver(QStringLiteral("hello my friend"), rig.panel->currentCaptureEpoch(),
                           TranslateMode::Translate);
        ASSERT_TRUE(waitUntil([&] { return rig.runtime.callCount("sendQuery") == 1; }));
        rig.runtime.releasePieces(2);
        ASSERT_TRUE(waitUntil([&] { return rig.app().output() == "Hola mi"; }));
        EXPECT_EQ(rig.runtime.callCount("stop"), 0);

        c.close(rig);
        ASSERT_TRUE(waitUntil([&] { return rig.runtime.callCount("stop") == 1; }));
        EXPECT_FALSE(rig.panel->panelWindow()->isVisible());
        rig.runtime.releasePieces(3);
        test::runQueuedEvents();
        EXPECT_EQ(rig.app().output(), "Hola mi");
        EXPECT_EQ(rig.runtime.openConversations(), 0);
    }
}
