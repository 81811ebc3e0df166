#pragma once

#include "app/features/ai_assist/domain/ImprovementService.h"
#include "app/features/ai_assist/domain/LocalInferenceEngine.h"
#include "app/features/ai_assist/domain/ModelProfile.h"

namespace zorvik {

class LlmImprovementService : public ImprovementService {
public:
    LlmImprovementService(std::shared_ptr<LocalInferenceEngine> engine, ModelProfile profile);

    static GenerationConfig config() { return {0.7, 1024, 0.95}; }

    std::shared_ptr<GenerationStream> improve(const QString& text, const QString& language,
                                              const QString& toneInstruction) override;

private:
    std::shared_ptr<LocalInferenceEngine> engine_;
    ModelProfile profile_;
};

} // namespace zorvik
