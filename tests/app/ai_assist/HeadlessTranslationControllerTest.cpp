/*
 * Drives HeadlessTranslationController from the host side of a MethodChannel linked to the app's
 * channel. Requests go out with invokeMethod, and each call the controller sends back is stored in
 * received, then flattened by sent() into lines of method, generation, token and message. SetUp
 * builds one GemmaInferenceEngine over HeldRuntime and passes it to the controller, together with
 * the translation, spelling and improvement services built on that same engine, then calls onInit.
 * HeldRuntime can hold a download or a model opening open, so tests can see the states in between.
 * ManualClock records the controller's delays and advances them by hand, so settle timeouts run
 * without real waiting.
 */
#include "app/features/ai_assist/presentation/HeadlessTranslationController.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/features/ai_assist/data/GemmaInferenceEngine.h"
#include "app/features/ai_assist/data/LlmImprovementService.h"
#include "app/features/ai_assist/data/LlmSpellingCorrectionService.h"
#include "app/features/ai_assist/data/LlmTranslationService.h"
#include "app/features/ai_assist/domain/AiPrompts.h"
#include "app/features/ai_assist/presentation/AiAssistBinding.h"
#include "channel/MethodChannel.h"
#include "platform/fake/TempAppDirectories.h"
#include "support/FakeModelRuntime.h"
#include "support/FutureWait.h"
#include "support/ManualClock.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

using test::FakeModelRuntime;
using test::runQueuedEvents;
using test::waitFor;
using test::waitUntil;
using namespace std::chrono_literals;

// The fake runtime, with a download and an opening that wait for the test to let them go.
class HeldRuntime : public FakeModelRuntime {
public:
    using FakeModelRuntime::FakeModelRuntime;

    // When true, installFromNetwork returns a future that nothing in this class ever finishes;
    // only reportProgress moves it along, so the engine stays in the downloading state.
    bool holdDownload = false;
    // When true, openActiveModel returns a pending future that stays unfinished until releaseOpen
    // completes it.
    bool holdOpen = false;

    QFuture<void> installFromNetwork(const ModelDescriptor& model, Progress onProgress) override {
        if (!holdDownload)
            return FakeModelRuntime::installFromNetwork(model, std::move(onProgress));
        // Keeps the engine's progress callback so reportProgress can feed it percentages later.
        progress_ = std::move(onProgress);
        // The promise lives in a shared_ptr member so its future stays pending after this call
        // returns; start() marks it as running.
        download_ = std::make_shared<QPromise<void>>();
        download_->start();
        return download_->future();
    }
    QFuture<std::shared_ptr<RuntimeModel>> openActiveModel(int maxTokens) override {
        if (!holdOpen)
            return FakeModelRuntime::openActiveModel(maxTokens);
        // Remembers the requested token limit so releaseOpen can open the model with the same
        // limit later.
        heldTokens_ = maxTokens;
        open_ = std::make_shared<QPromise<std::shared_ptr<RuntimeModel>>>();
        open_->start();
        return open_->future();
    }

    void reportProgress(int percent) { progress_(percent); }
    // True only between a held openActiveModel call and releaseOpen finishing that promise.
    bool openPending() const { return open_ && !open_->future().isFinished(); }
    void releaseOpen() {
        // Opens the model through the base class and forwards the result into the held promise.
        // The lambda captures its own copy of open_, so the promise stays alive until the
        // continuation runs. The this context ties the continuation to this object's lifetime.
        FakeModelRuntime::openActiveModel(heldTokens_)
            .then(this, [held = open_](std::shared_ptr<RuntimeModel> model) {
                held->addResult(std::move(model));
                held->finish();
            });
    }

private:
    Progress progress_;
    std::shared_ptr<QPromise<void>> download_;
    std::shared_ptr<QPromise<std::shared_ptr<RuntimeModel>>> open_;
    int heldTokens_ = 0;
};

// Sets only the directory provider, and only by pointer, so the caller's directories must outlive
// the returned services.
PlatformServices platform(AppDirectories& directories) {
    PlatformServices services;
    services.directories = &directories;
    return services;
}

// One call the controller made to the host, kept in arrival order so sent() can list them.
struct HostCall {
    QString method;
    QVariantMap arguments;
};

class HeadlessTranslationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Links the two channels both ways: invokeMethod on host reaches the controller, and the
        // controller's calls reach the handler below.
        MethodChannel::link(host, app.channel());
        host.setMethodCallHandler(
            [this](const MethodCall& call, const MethodChannel::Reply& reply) {
                // Records every controller-to-host call and answers it with success, so the
                // controller's sends complete.
                received << HostCall{call.method, call.arguments.toMap()};
                reply(MethodResult::success());
            });
        // The controller and all three services share this single engine, so their generations
        // compete for the same model.
        engine = std::make_shared<GemmaInferenceEngine>(&runtime, ModelProfile::gemma(model));
        controller = std::make_unique<HeadlessTranslationController>(
            MenuChannelRouter::instance(app), engine,
            std::make_shared<LlmTranslationService>(engine, ModelProfile::gemma(model)),
            std::make_shared<LlmSpellingCorrectionService>(engine, ModelProfile::gemma(model)),
            std::make_shared<LlmImprovementService>(engine, ModelProfile::gemma(model)), clock);
        controller->onInit();
    }

    void installModel() {
        // Writes a 64-byte file at the path the runtime expects and records it as a finished
        // install of the same size. The engine then treats the model as downloaded without any
        // network call.
        const QString path = runtime.downloadedModelPath(model.fileName);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(64));
        runtime.setRecord(ModelInstallRecord{model.fileName, path, true, 64});
    }

    // Sends a host call; the flag turns true when the App has answered it.
    std::shared_ptr<bool> call(const QString& method, const QVariant& arguments = {}) {
        // The flag is shared so it outlives this function; the reply callback sets it later from
        // the event loop, and tests poll it with waitUntil.
        auto answered = std::make_shared<bool>(false);
        host.invokeMethod(method, arguments, [answered](const MethodResult&) { *answered = true; });
        return answered;
    }

    std::shared_ptr<bool> translate(const QVariantMap& arguments) {
        return call("headlessTranslate", arguments);
    }

    QStringList sent() const {
        QStringList lines;
        for (const HostCall& c : received) {
            // A reply without gen reads as 0 through toLongLong, which is how requests sent
            // without one show up.
            QString line = c.method + " " + QString::number(c.arguments.value("gen").toLongLong());
            // Token and message are appended only when present, so a done call shows just its
            // method and generation.
            if (c.arguments.contains("token"))
                line += " " + c.arguments.value("token").toString();
            if (c.arguments.contains("message"))
                line += " " + c.arguments.value("message").toString();
            lines << line;
        }
        return lines;
    }

    // Members are built in declaration order and destroyed in reverse. Runtime needs dir's path
    // and app needs directories. Engine and controller hold a pointer to runtime, so they are
    // destroyed before it.
    QTemporaryDir dir;
    TempAppDirectories directories;
    AppEngine app{nullptr, platform(directories)};
    MethodChannel host{MenuChannelRouter::kChannelName};
    QList<HostCall> received;
    HeldRuntime runtime{dir.path()};
    // installModel uses this fileName both for the file it writes and for the install record.
    ModelDescriptor model{"model.gguf", QUrl("https://models.test/model.gguf"), 64, {}};
    std::shared_ptr<GemmaInferenceEngine> engine;
    std::unique_ptr<HeadlessTranslationController> controller;
    test::ManualClock clock;
};

TEST_F(HeadlessTranslationControllerTest, StreamsTheAnswerStampedWithItsGeneration) {
    installModel();
    // gen 3 is stamped on every token and on the done call of this request.
    auto first = translate({{"text", "hello"}, {"direction", "enToEs"}, {"gen", 3}});
    ASSERT_TRUE(waitUntil([&] { return *first; }));
    // Without "gen", 0 in every reply.
    auto second = translate({{"text", "hello"}});
    ASSERT_TRUE(waitUntil([&] { return *second; }));
    // Each request streams the runtime's three default pieces "Hello", ", " and "world", then
    // sends exactly one done call.
    EXPECT_EQ(sent(), QStringList({"headlessTranslateToken 3 Hello", "headlessTranslateToken 3 , ",
                                   "headlessTranslateToken 3 world", "headlessTranslateDone 3",
                                   "headlessTranslateToken 0 Hello", "headlessTranslateToken 0 , ",
                                   "headlessTranslateToken 0 world", "headlessTranslateDone 0"}));
    // Two requests open the model only once, so the engine keeps it open between generations.
    EXPECT_EQ(runtime.callCount("openActiveModel"), 1);
}

TEST_F(HeadlessTranslationControllerTest, ModeAndDirectionChooseThePrompt) {
    installModel();
    // Every prompt is the instruction, then a blank line, then the user's text.
    const QString hola = "\n\nhola";
    // Each case lists the request arguments, the prompt the runtime must receive and the
    // conversation temperature: translation and spelling run at 0.2, improvement at 0.7. A mode
    // that is not a known string, such as 5, falls back to translation, and a missing direction
    // means English to Spanish. The tone is trimmed, and improve with auto passes an empty
    // language and an empty tone.
    const struct {
        QVariantMap arguments;
        QString prompt;
        QString temperature;
    } cases[] = {
        {{{"text", "hola"}, {"direction", "esToEn"}},
         AiPrompts::translatePrompt(TranslationDirection::esToEn) + hola,
         "0.2"},
        {{{"text", "hola"}, {"direction", "auto"}, {"mode", "translate"}},
         AiPrompts::translatePrompt(TranslationDirection::autoDetect) + hola,
         "0.2"},
        {{{"text", "hola"}, {"mode", 5}},
         AiPrompts::translatePrompt(TranslationDirection::enToEs) + hola,
         "0.2"},
        {{{"text", "hola"}, {"direction", "auto"}, {"mode", "spelling"}},
         AiPrompts::spellingPrompt() + hola,
         "0.2"},
        // A rewrite keeps the text's language: "esToEn" means a Spanish text.
        {{{"text", "hola"}, {"direction", "esToEn"}, {"mode", "improve"}, {"tone", " Más. "}},
         AiPrompts::improveWithTonePrompt("es", "Más.") + hola,
         "0.7"},
        {{{"text", "hola"}, {"direction", "auto"}, {"mode", "improve"}},
         AiPrompts::improveWithTonePrompt("", "") + hola,
         "0.7"},
    };
    for (const auto& c : cases) {
        // Clearing the log each round makes value(0) and value(1) this request's conversation and
        // query.
        runtime.clearCalls();
        auto answered = translate(c.arguments);
        ASSERT_TRUE(waitUntil([&] { return *answered; }));
        // Only conversation and query calls are compared; the log also holds calls such as
        // openActiveModel.
        const QStringList calls =
            runtime.calls().filter(QRegularExpression("^(createConversation|sendQuery) "));
        EXPECT_EQ(calls.value(0), "createConversation " + c.temperature);
        EXPECT_EQ(calls.value(1).toStdString(), ("sendQuery " + c.prompt).toStdString());
    }
}

TEST_F(HeadlessTranslationControllerTest, RefusalsAndFailuresSayWhy) {
    // Not downloaded, no download running.
    auto answered = translate({{"text", "a"}, {"gen", 1}});
    ASSERT_TRUE(waitUntil([&] { return *answered; }));

    // Downloading, first without progress, then at 42 percent.
    runtime.holdDownload = true;
    // Starts the held download. It never finishes, so downloading() stays true for the rest of
    // this test.
    engine->ensureDownloaded();
    ASSERT_TRUE(waitUntil([&] { return engine->downloading(); }));
    // No progress has been reported yet, so this refusal carries no percentage.
    answered = translate({{"text", "a"}, {"gen", 2}});
    ASSERT_TRUE(waitUntil([&] { return *answered; }));
    // Calls the engine's progress callback directly; the wait confirms the engine has stored 42
    // before the next request.
    runtime.reportProgress(42);
    ASSERT_TRUE(waitUntil([&] { return engine->downloadProgress() == 42; }));
    answered = translate({{"text", "a"}, {"gen", 3}});
    ASSERT_TRUE(waitUntil([&] { return *answered; }));

    // Each refusal is a single error stamped with its request's gen, with no token or done call.
    EXPECT_EQ(sent(), QStringList({
                          "headlessTranslateError 1 AI model not downloaded — open Zorvik to "
                          "download it",
                          "headlessTranslateError 2 AI model downloading…",
                          "headlessTranslateError 3 AI model downloading… 42%",
                      }));
}

TEST_F(HeadlessTranslationControllerTest, AFailedDownloadIsRestartedInTheBackground) {
    // The first install fails with this message, which leaves the engine in downloadFailed.
    runtime.script.installFailures = {"HTTP 404"};
    waitFor(engine->ensureDownloaded());
    ASSERT_TRUE(engine->downloadFailed());

    // Even after a failed download, the request is refused with "not downloaded". The controller
    // also starts a new download, seen as a second installFromNetwork call.
    auto answered = translate({{"text", "a"}, {"gen", 4}});
    ASSERT_TRUE(waitUntil([&] { return *answered; }));
    EXPECT_EQ(sent(), QStringList({"headlessTranslateError 4 AI model not downloaded — open "
                                   "Zorvik to download it"}));
    EXPECT_TRUE(waitUntil([&] { return runtime.callCount("installFromNetwork") == 2; }));
}

TEST_F(HeadlessTranslationControllerTest, OpeningAndGenerationFailuresAreReported) {
    installModel();
    // The open failure's text is appended on a new line after a fixed "Model not available."
    // message.
    runtime.script.openFailures = {"out of memory"};
    auto answered = translate({{"text", "a"}, {"gen", 5}});
    ASSERT_TRUE(waitUntil([&] { return *answered; }));

    // The generation yields the single piece "Ho" and then fails, so the token reaches the host
    // before the error.
    runtime.script.generationFailures = {"decode failed"};
    runtime.script.pieces = {"Ho"};
    answered = translate({{"text", "a"}, {"gen", 6}});
    ASSERT_TRUE(waitUntil([&] { return *answered; }));

    EXPECT_EQ(sent(),
              QStringList({"headlessTranslateError 5 Model not available.\nout of memory",
                           "headlessTranslateToken 6 Ho",
                           "headlessTranslateError 6 Generation failed. Please try again."}));
}

TEST_F(HeadlessTranslationControllerTest, ARequestDuringAGenerationIsBusyUnlessCancelledFirst) {
    installModel();
    // holdPieces keeps the generation running until releasePieces lets pieces through.
    runtime.script.holdPieces = true;
    auto first = translate({{"text", "a"}, {"gen", 1}});
    // A sendQuery call shows that request 1's generation has started.
    ASSERT_TRUE(waitUntil([&] { return runtime.callCount("sendQuery") == 1; }));

    // No cancel: refused at once.
    auto busy = translate({{"text", "b"}, {"gen", 2}});
    ASSERT_TRUE(waitUntil([&] { return *busy; }));
    // A refusal without a cancel never waits, so no delay was asked of the clock.
    EXPECT_TRUE(clock.requestedDelays().empty());

    // Cancel, then at once a new request: it waits for the stopping generation, then runs.
    runtime.releasePieces(1);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    // The cancel and the new request go out back to back. The new request waits up to kSettleWait
    // for the cancelled generation to stop before it runs.
    call("headlessTranslateCancel");
    auto next = translate({{"text", "c"}, {"gen", 3}});
    // Request 1 is answered once its generation stops, and it sends nothing more to the host.
    ASSERT_TRUE(waitUntil([&] { return *first; }));
    ASSERT_TRUE(waitUntil([&] { return runtime.callCount("sendQuery") == 2; }));
    // Releases more pieces than the three-piece answer needs, so request 3 can finish.
    runtime.releasePieces(10);
    ASSERT_TRUE(waitUntil([&] { return *next; }));

    // Only request 3 asked for a delay, exactly one kSettleWait.
    EXPECT_EQ(clock.requestedDelays(), (std::vector{HeadlessTranslationController::kSettleWait}));
    // The cancelled request sends neither done nor error.
    EXPECT_EQ(sent(), QStringList({"headlessTranslateError 2 The AI is busy",
                                   "headlessTranslateToken 1 Hello",
                                   "headlessTranslateToken 3 Hello", "headlessTranslateToken 3 , ",
                                   "headlessTranslateToken 3 world", "headlessTranslateDone 3"}));
}

TEST_F(HeadlessTranslationControllerTest, AfterACancelTheWaitIsBoundedThenBusy) {
    installModel();
    ASSERT_TRUE(waitFor(engine->ensureReady()));
    runtime.script.holdPieces = true;
    auto first = translate({{"text", "a"}, {"gen", 1}});
    ASSERT_TRUE(waitUntil([&] { return runtime.callCount("sendQuery") == 1; }));
    // Another user of the engine queues a generation that will not end soon.
    auto other = engine->generate("other", {});

    // After the cancel, request 2 waits for the engine to settle. Meanwhile the queued "other"
    // generation takes the engine next.
    call("headlessTranslateCancel");
    auto next = translate({{"text", "c"}, {"gen", 2}});
    // The other generation reaching sendQuery shows it got the engine before request 2.
    ASSERT_TRUE(waitUntil([&] { return runtime.callCount("sendQuery other") == 1; }));
    EXPECT_EQ(clock.requestedDelays(), (std::vector{HeadlessTranslationController::kSettleWait}));
    // One millisecond short of kSettleWait, request 2 is still waiting. Reaching kSettleWait turns
    // the wait into a busy refusal.
    clock.advance(HeadlessTranslationController::kSettleWait - 1ms);
    EXPECT_FALSE(*next);
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return *next; }));
    // Only request 2's refusal is sent: request 1 was cancelled and request 2 never ran.
    EXPECT_EQ(sent(), QStringList({"headlessTranslateError 2 The AI is busy"}));
    // The cancelled request was still answered, even though it sent nothing to the host.
    EXPECT_TRUE(*first);
}

TEST_F(HeadlessTranslationControllerTest, ACancelWhileTheModelIsPreparedIsHonoured) {
    installModel();
    // Holding the open leaves the request stuck in model preparation.
    runtime.holdOpen = true;
    auto request = translate({{"text", "a"}, {"gen", 7}});
    ASSERT_TRUE(waitUntil([&] { return runtime.openPending(); }));
    // The cancel arrives while the open is pending, and both calls are answered before the model
    // is ready.
    auto cancelled = call("headlessTranslateCancel");
    ASSERT_TRUE(waitUntil([&] { return *cancelled && *request; }));
    runtime.releaseOpen();
    ASSERT_TRUE(waitUntil([&] { return engine->hasModel(); }));
    // Runs any continuation still queued after the model opened. A request that ignored the cancel
    // would then show up as a createConversation call or a host message.
    runQueuedEvents();
    EXPECT_EQ(runtime.callCount("createConversation"), 0);
    EXPECT_TRUE(received.isEmpty());
}

TEST(AiAssistBindingTest, RegistersTheEngineAndServesHeadlessRequests) {
    TempAppDirectories directories;
    AppEngine app{nullptr, platform(directories)};
    MethodChannel host{MenuChannelRouter::kChannelName};
    MethodChannel::link(host, app.channel());
    QStringList received;
    host.setMethodCallHandler([&](const MethodCall& call, const MethodChannel::Reply& reply) {
        received << call.method;
        reply(MethodResult::success());
    });
    QTemporaryDir dir;
    app.services().putPermanent<ModelRuntime>(std::make_shared<FakeModelRuntime>(dir.path()));

    // dependencies runs twice, yet the request below gets one answer: three tokens and a single
    // done.
    AiAssistBinding::dependencies(app);
    AiAssistBinding::dependencies(app);
    auto& engine = app.services().find<LocalInferenceEngine>();
    // With no scripted failures the runtime's install succeeds, so the request below can stream.
    ASSERT_TRUE(waitFor(engine.ensureDownloaded()));
    bool answered = false;
    host.invokeMethod("headlessTranslate", QVariantMap{{"text", "a"}},
                      [&](const MethodResult&) { answered = true; });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_EQ(received, QStringList({"headlessTranslateToken", "headlessTranslateToken",
                                     "headlessTranslateToken", "headlessTranslateDone"}));
}

} // namespace
} // namespace zorvik
