#pragma once

#include "app/core/model_runtime/RuntimeModel.h"

#include <memory>

namespace zorvik {

class LlamaLoadedModel;
class SerialWorker;

// A model opened by the llama.cpp runtime.
class LlamaRuntimeModel : public RuntimeModel {
public:
    LlamaRuntimeModel(std::shared_ptr<SerialWorker> worker,
                      std::shared_ptr<LlamaLoadedModel> model);

    std::shared_ptr<RuntimeConversation> createConversation(double temperature) override;

private:
    std::shared_ptr<SerialWorker> worker_;
    std::shared_ptr<LlamaLoadedModel> model_;
};

} // namespace zorvik
