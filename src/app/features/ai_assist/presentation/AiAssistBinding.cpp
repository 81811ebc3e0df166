#include "app/features/ai_assist/presentation/AiAssistBinding.h"

#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/core/model_runtime/ModelRuntime.h"
#include "app/features/ai_assist/data/GemmaInferenceEngine.h"
#include "app/features/ai_assist/data/LlmImprovementService.h"
#include "app/features/ai_assist/data/LlmSpellingCorrectionService.h"
#include "app/features/ai_assist/data/LlmTranslationService.h"
#include "app/features/ai_assist/presentation/AiAssistController.h"
#include "app/features/ai_assist/presentation/HeadlessTranslationController.h"

namespace zorvik {

void AiAssistBinding::dependencies(AppEngine& engine) {
    ServiceContainer& services = engine.services();
    if (services.isRegistered<LocalInferenceEngine>())
        return;

    const ModelProfile profile = ModelProfile::gemma();
    auto inference =
        std::make_shared<GemmaInferenceEngine>(services.tryFind<ModelRuntime>(), profile);
    services.putPermanent<LocalInferenceEngine>(inference);

    services.lazyPut<TranslationService>([inference, profile] {
        return std::make_shared<LlmTranslationService>(inference, profile);
    });
    services.lazyPut<SpellingCorrectionService>([inference, profile] {
        return std::make_shared<LlmSpellingCorrectionService>(inference, profile);
    });
    services.lazyPut<ImprovementService>([inference, profile] {
        return std::make_shared<LlmImprovementService>(inference, profile);
    });

    services.putPermanent(std::make_shared<AiAssistController>(engine, inference)).onInit();

    auto headless = std::make_shared<HeadlessTranslationController>(
        MenuChannelRouter::instance(engine), inference, services.findShared<TranslationService>(),
        services.findShared<SpellingCorrectionService>(), services.findShared<ImprovementService>(),
        engine.clock());
    services.putPermanent(headless).onInit();
}

} // namespace zorvik
