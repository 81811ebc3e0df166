#pragma once

#include "app/features/ai_assist/domain/ImprovementService.h"
#include "app/features/ai_assist/domain/LocalInferenceEngine.h"
#include "app/features/ai_assist/domain/SpellingCorrectionService.h"
#include "app/features/ai_assist/domain/TranslationService.h"
#include "channel/MethodCall.h"
#include "channel/TranslateRequest.h"
#include "ground/async/Clock.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>

#include <chrono>
#include <functional>
#include <memory>

namespace zorvik {

class MenuChannelRouter;

// Serves the translate panel's requests, relayed by the host into the main engine: runs one
// translation, correction or rewrite and streams it back, every reply stamped with the request's
// generation number.
class HeadlessTranslationController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSettleWait{3000};
    static constexpr const char* kGenerationFailed = "Generation failed. Please try again.";

    HeadlessTranslationController(MenuChannelRouter& router,
                                  std::shared_ptr<LocalInferenceEngine> engine,
                                  std::shared_ptr<TranslationService> translation,
                                  std::shared_ptr<SpellingCorrectionService> spelling,
                                  std::shared_ptr<ImprovementService> improvement,
                                  Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~HeadlessTranslationController() override;

    void onInit();
    void onClose();

    // Completes once the request has finished: streamed to its end, failed, refused or cancelled.
    QFuture<void> onHeadlessTranslate(const MethodCall& call);
    QFuture<void> cancel();

private:
    struct Request {
        TranslateRequest payload;
        std::shared_ptr<QPromise<void>> completion;
        bool cancelled = false;
        bool completed = false;
    };
    using RequestPtr = std::shared_ptr<Request>;

    static RequestPtr readRequest(const QVariant& arguments);
    static void complete(const RequestPtr& request);

    void afterBusyWait(const RequestPtr& request);
    void accept(const RequestPtr& request);
    void onDownloadChecked(const RequestPtr& request, bool downloaded);
    void startGeneration(const RequestPtr& request);
    std::shared_ptr<GenerationStream> chooseGeneration(const Request& request);
    void onStreamEnded(const RequestPtr& request, GenerationStream* stream);
    void cancelActiveSubscription();
    QFuture<void> waitForEngineToSettle();
    QFuture<void> settleTimeout();
    bool engineBusy() const { return engine_->preparing() || engine_->generating(); }

    // A refusal: completes the request once the host has taken the message.
    void refuse(const RequestPtr& request, const QString& message);
    QFuture<QVariant> send(const char* method, const QVariantMap& arguments);

    QPointer<MenuChannelRouter> router_;
    std::shared_ptr<LocalInferenceEngine> engine_;
    std::shared_ptr<TranslationService> translation_;
    std::shared_ptr<SpellingCorrectionService> spelling_;
    std::shared_ptr<ImprovementService> improvement_;
    Clock& clock_;

    bool cancelRequested_ = false;
    // The request between its acceptance and the start of its stream.
    RequestPtr accepted_;
    std::shared_ptr<GenerationStream> activeSubscription_;
    RequestPtr activeRequest_;
};

} // namespace zorvik
