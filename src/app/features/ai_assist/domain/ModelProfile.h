#pragma once

#include "app/core/model_runtime/ModelDescriptor.h"
#include "app/features/ai_assist/domain/ChatTemplate.h"

#include <memory>

namespace zorvik {

// The constant description of the language model the services run on.
struct ModelProfile {
    // The model file: its name, download endpoint and expected size.
    ModelDescriptor model;
    std::shared_ptr<const ChatTemplate> chatTemplate;
    int contextLength = 4096;
    double defaultTemperature = 0.7;

    // The instruction-tuned E4B model, 4-bit K-quant GGUF.
    static ModelDescriptor defaultModel();
    static ModelProfile gemma(const ModelDescriptor& model = defaultModel());
};

} // namespace zorvik
