#include "app/features/ai_assist/presentation/HeadlessTranslationController.h"

#include "app/core/channels/MenuChannelRouter.h"
#include "channel/MenuMethods.h"
#include "channel/TranslateDoneFrame.h"
#include "channel/TranslateErrorFrame.h"
#include "channel/TranslateTokenFrame.h"
#include "ground/async/FailedFuture.h"
#include "ground/logging/LogCategories.h"

namespace zorvik {
namespace {

// The language a rewrite keeps: the one the direction translates from, none for "auto".
QString rewriteLanguage(std::optional<TranslationDirection> direction) {
    switch (direction.value_or(TranslationDirection::autoDetect)) {
    case TranslationDirection::esToEn:
        return QStringLiteral("es");
    case TranslationDirection::enToEs:
        return QStringLiteral("en");
    case TranslationDirection::autoDetect:
        break;
    }
    return {};
}

std::shared_ptr<QPromise<void>> startedPromise() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    return promise;
}

} // namespace

HeadlessTranslationController::HeadlessTranslationController(
    MenuChannelRouter& router, std::shared_ptr<LocalInferenceEngine> engine,
    std::shared_ptr<TranslationService> translation,
    std::shared_ptr<SpellingCorrectionService> spelling,
    std::shared_ptr<ImprovementService> improvement, Clock& clock, QObject* parent)
    : QObject(parent), router_(&router), engine_(std::move(engine)),
      translation_(std::move(translation)), spelling_(std::move(spelling)),
      improvement_(std::move(improvement)), clock_(clock) {}

HeadlessTranslationController::~HeadlessTranslationController() {
    onClose();
}

void HeadlessTranslationController::onInit() {
    if (!router_)
        return;
    router_->addHandler(QString::fromLatin1(MenuMethods::kHeadlessTranslate),
                        [this](const MethodCall& call) { return onHeadlessTranslate(call); });
    router_->addHandler(QString::fromLatin1(MenuMethods::kHeadlessTranslateCancel),
                        [this](const MethodCall&) { return cancel(); });
}

void HeadlessTranslationController::onClose() {
    if (router_) {
        router_->removeHandler(QString::fromLatin1(MenuMethods::kHeadlessTranslate));
        router_->removeHandler(QString::fromLatin1(MenuMethods::kHeadlessTranslateCancel));
    }
    cancelActiveSubscription();
}

HeadlessTranslationController::RequestPtr
HeadlessTranslationController::readRequest(const QVariant& arguments) {
    auto request = std::make_shared<Request>();
    request->completion = startedPromise();
    request->payload = TranslateRequest::fromMap(arguments);
    return request;
}

void HeadlessTranslationController::complete(const RequestPtr& request) {
    if (request->completed)
        return;
    request->completed = true;
    request->completion->finish();
}

QFuture<void> HeadlessTranslationController::onHeadlessTranslate(const MethodCall& call) {
    const RequestPtr request = readRequest(call.arguments);
    QFuture<void> finished = request->completion->future();
    try {
        if (!engineBusy()) {
            accept(request);
        } else if (cancelRequested_) {
            // The panel cancelled the previous request: give the engine a moment to settle.
            whenFinished(waitForEngineToSettle(), this,
                         [this, request](const QFuture<void>&) { afterBusyWait(request); });
        } else {
            afterBusyWait(request);
        }
    } catch (const std::exception& e) {
        qCWarning(lcAiAssist).noquote() << "[AI] headless request failed:" << e.what();
        complete(request);
    }
    return finished;
}

void HeadlessTranslationController::afterBusyWait(const RequestPtr& request) {
    if (engineBusy())
        return refuse(request, QStringLiteral("The AI is busy"));
    accept(request);
}

void HeadlessTranslationController::accept(const RequestPtr& request) {
    cancelRequested_ = false;
    accepted_ = request;
    whenFinished(engine_->isModelDownloaded(), this,
                 [this, request](const QFuture<bool>& downloaded) {
                     onDownloadChecked(request, !failureOf(downloaded) && downloaded.result());
                 });
}

void HeadlessTranslationController::onDownloadChecked(const RequestPtr& request, bool downloaded) {
    if (request->cancelled)
        return;
    if (!downloaded) {
        if (engine_->downloading()) {
            const std::optional<int> progress = engine_->downloadProgress();
            return refuse(request, progress ? QStringLiteral("AI model downloading… ") +
                                                  QString::number(*progress) + QStringLiteral("%")
                                            : QStringLiteral("AI model downloading…"));
        }
        refuse(request, QStringLiteral("AI model not downloaded — open Zorvik to download it"));
        // A failed earlier download starts over in the background.
        if (engine_->downloadFailed())
            engine_->ensureDownloaded();
        return;
    }
    if (engine_->hasModel())
        return startGeneration(request);
    whenFinished(engine_->ensureReady(), this, [this, request](const QFuture<void>& ready) {
        if (request->cancelled)
            return;
        if (auto error = failureOf(ready))
            return refuse(request, QStringLiteral("Model not available.\n") + *error);
        startGeneration(request);
    });
}

void HeadlessTranslationController::startGeneration(const RequestPtr& request) {
    if (accepted_ == request)
        accepted_.reset();
    // A request still streaming is replaced by this one.
    cancelActiveSubscription();

    try {
        activeSubscription_ = chooseGeneration(*request);
    } catch (const std::exception& e) {
        qCWarning(lcAiAssist).noquote() << "[AI] generation not started:" << e.what();
        send(MenuMethods::kHeadlessTranslateError,
             TranslateErrorFrame{QString::fromUtf8(kGenerationFailed), request->payload.gen}
                 .toMap());
        return complete(request);
    }
    activeRequest_ = request;
    GenerationStream* stream = activeSubscription_.get();
    const qint64 gen = request->payload.gen;
    connect(stream, &GenerationStream::piece, this, [this, gen](const QString& token) {
        send(MenuMethods::kHeadlessTranslateToken, TranslateTokenFrame{token, gen}.toMap());
    });
    connect(stream, &GenerationStream::finished, this, [this, gen, request, stream] {
        send(MenuMethods::kHeadlessTranslateDone, TranslateDoneFrame{gen}.toMap());
        onStreamEnded(request, stream);
    });
    connect(stream, &GenerationStream::failed, this,
            [this, request, stream](const QString& message) {
                qCWarning(lcAiAssist).noquote() << "[AI] generation failed:" << message;
                send(MenuMethods::kHeadlessTranslateError,
                     TranslateErrorFrame{QString::fromUtf8(kGenerationFailed), request->payload.gen}
                         .toMap());
                onStreamEnded(request, stream);
            });
}

std::shared_ptr<GenerationStream>
HeadlessTranslationController::chooseGeneration(const Request& request) {
    const TranslateRequest& payload = request.payload;
    switch (payload.mode) {
    case TranslateMode::Spelling:
        return spelling_->correct(payload.text);
    case TranslateMode::Improve:
        // The rewrite stays in the text's language; without one the model detects it.
        return improvement_->improve(payload.text, rewriteLanguage(payload.direction),
                                     payload.tone);
    case TranslateMode::Translate:
        break;
    }
    return translation_->translate(payload.text,
                                   payload.direction.value_or(TranslationDirection::enToEs));
}

void HeadlessTranslationController::onStreamEnded(const RequestPtr& request,
                                                  GenerationStream* stream) {
    disconnect(stream, nullptr, this, nullptr);
    if (activeSubscription_.get() == stream) {
        activeSubscription_.reset();
        activeRequest_.reset();
    }
    complete(request);
}

void HeadlessTranslationController::cancelActiveSubscription() {
    if (activeSubscription_) {
        disconnect(activeSubscription_.get(), nullptr, this, nullptr);
        activeSubscription_->cancel();
        activeSubscription_.reset();
    }
    if (activeRequest_) {
        complete(activeRequest_);
        activeRequest_.reset();
    }
}

QFuture<void> HeadlessTranslationController::cancel() {
    cancelRequested_ = true;
    // A request still waiting for the model never starts generating.
    if (accepted_) {
        accepted_->cancelled = true;
        complete(accepted_);
        accepted_.reset();
    }
    cancelActiveSubscription();
    return engine_->cancel();
}

QFuture<void> HeadlessTranslationController::waitForEngineToSettle() {
    auto settled = startedPromise();
    auto finish = [settled](const QFuture<void>&) {
        if (!settled->future().isFinished())
            settled->finish();
    };
    whenFinished(engine_->generationChain(), this, finish);
    whenFinished(settleTimeout(), this, finish);
    return settled->future();
}

QFuture<void> HeadlessTranslationController::settleTimeout() {
    auto elapsed = startedPromise();
    clock_.singleShot(kSettleWait, this, [elapsed] { elapsed->finish(); });
    return elapsed->future();
}

void HeadlessTranslationController::refuse(const RequestPtr& request, const QString& message) {
    if (accepted_ == request)
        accepted_.reset();
    whenFinished(send(MenuMethods::kHeadlessTranslateError,
                      TranslateErrorFrame{message, request->payload.gen}.toMap()),
                 this, [request](const QFuture<QVariant>&) { complete(request); });
}

QFuture<QVariant> HeadlessTranslationController::send(const char* method,
                                                      const QVariantMap& arguments) {
    if (!router_)
        return failedFuture<QVariant>(QStringLiteral("channel closed"));
    return router_->invoke(QString::fromLatin1(method), arguments);
}

} // namespace zorvik
