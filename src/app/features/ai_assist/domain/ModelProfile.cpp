#include "app/features/ai_assist/domain/ModelProfile.h"

#include "app/features/ai_assist/domain/GemmaChatTemplate.h"

namespace zorvik {

ModelDescriptor ModelProfile::defaultModel() {
    ModelDescriptor model;
    model.fileName = QStringLiteral("gemma-3n-E4B-it-Q4_K_M.gguf");
    model.downloadUrl = QUrl(QStringLiteral("https://huggingface.co/unsloth/gemma-3n-E4B-it-GGUF/"
                                            "resolve/main/gemma-3n-E4B-it-Q4_K_M.gguf"));
    // The size the server announces is recorded at install and checked from then on.
    model.expectedSize = 0;
    return model;
}

ModelProfile ModelProfile::gemma(const ModelDescriptor& model) {
    return ModelProfile{model, std::make_shared<GemmaChatTemplate>(), 4096, 0.7};
}

} // namespace zorvik
