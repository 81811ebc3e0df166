#include "app/core/model_runtime/LlamaRuntimeModel.h"

#include "app/core/model_runtime/LlamaRuntimeConversation.h"

namespace zorvik {

LlamaRuntimeModel::LlamaRuntimeModel(std::shared_ptr<SerialWorker> worker,
                                     std::shared_ptr<LlamaLoadedModel> model)
    : worker_(std::move(worker)), model_(std::move(model)) {}

std::shared_ptr<RuntimeConversation> LlamaRuntimeModel::createConversation(double temperature) {
    return std::make_shared<LlamaRuntimeConversation>(worker_, model_, temperature);
}

} // namespace zorvik
