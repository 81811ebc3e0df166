#include "app/features/ai_assist/data/LlmImprovementService.h"

#include "app/features/ai_assist/domain/AiPrompts.h"

namespace zorvik {

LlmImprovementService::LlmImprovementService(std::shared_ptr<LocalInferenceEngine> engine,
                                             ModelProfile profile)
    : engine_(std::move(engine)), profile_(std::move(profile)) {}

std::shared_ptr<GenerationStream> LlmImprovementService::improve(const QString& text,
                                                                 const QString& language,
                                                                 const QString& toneInstruction) {
    const QString system = AiPrompts::improveWithTonePrompt(language, toneInstruction);
    return engine_->generate(profile_.chatTemplate->wrap(system, text), config());
}

} // namespace zorvik
