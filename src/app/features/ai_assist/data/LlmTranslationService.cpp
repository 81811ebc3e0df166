#include "app/features/ai_assist/data/LlmTranslationService.h"

#include "app/features/ai_assist/domain/AiPrompts.h"

namespace zorvik {

LlmTranslationService::LlmTranslationService(std::shared_ptr<LocalInferenceEngine> engine,
                                             ModelProfile profile)
    : engine_(std::move(engine)), profile_(std::move(profile)) {}

std::shared_ptr<GenerationStream> LlmTranslationService::translate(const QString& text,
                                                                   TranslationDirection direction) {
    return engine_->generate(
        profile_.chatTemplate->wrap(AiPrompts::translatePrompt(direction), text), config());
}

} // namespace zorvik
