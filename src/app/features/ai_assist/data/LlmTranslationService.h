#pragma once

#include "app/features/ai_assist/domain/LocalInferenceEngine.h"
#include "app/features/ai_assist/domain/ModelProfile.h"
#include "app/features/ai_assist/domain/TranslationService.h"

namespace zorvik {

class LlmTranslationService : public TranslationService {
public:
    LlmTranslationService(std::shared_ptr<LocalInferenceEngine> engine, ModelProfile profile);

    static GenerationConfig config() { return {0.2, 1024, 0.95}; }

    std::shared_ptr<GenerationStream> translate(const QString& text,
                                                TranslationDirection direction) override;

private:
    std::shared_ptr<LocalInferenceEngine> engine_;
    ModelProfile profile_;
};

} // namespace zorvik
