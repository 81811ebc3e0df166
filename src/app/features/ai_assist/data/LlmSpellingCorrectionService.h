#pragma once

#include "app/features/ai_assist/domain/LocalInferenceEngine.h"
#include "app/features/ai_assist/domain/ModelProfile.h"
#include "app/features/ai_assist/domain/SpellingCorrectionService.h"

namespace zorvik {

class LlmSpellingCorrectionService : public SpellingCorrectionService {
public:
    LlmSpellingCorrectionService(std::shared_ptr<LocalInferenceEngine> engine,
                                 ModelProfile profile);

    static GenerationConfig config() { return {0.2, 1024, 0.95}; }

    std::shared_ptr<GenerationStream> correct(const QString& text) override;

private:
    std::shared_ptr<LocalInferenceEngine> engine_;
    ModelProfile profile_;
};

} // namespace zorvik
