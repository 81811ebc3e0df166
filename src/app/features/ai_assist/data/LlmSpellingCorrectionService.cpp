#include "app/features/ai_assist/data/LlmSpellingCorrectionService.h"

#include "app/features/ai_assist/domain/AiPrompts.h"

namespace zorvik {

LlmSpellingCorrectionService::LlmSpellingCorrectionService(
    std::shared_ptr<LocalInferenceEngine> engine, ModelProfile profile)
    : engine_(std::move(engine)), profile_(std::move(profile)) {}

std::shared_ptr<GenerationStream> LlmSpellingCorrectionService::correct(const QString& text) {
    return engine_->generate(profile_.chatTemplate->wrap(AiPrompts::spellingPrompt(), text),
                             config());
}

} // namespace zorvik
