#pragma once

#include "app/core/model_runtime/RuntimeConversation.h"

#include <memory>

namespace zorvik {

class LlamaLoadedModel;
class SerialWorker;

// A conversation of one query: the answer is decoded on the model worker and its pieces are
// delivered on this object's thread as they are produced.
class LlamaRuntimeConversation : public RuntimeConversation {
    Q_OBJECT
public:
    LlamaRuntimeConversation(std::shared_ptr<SerialWorker> worker,
                             std::shared_ptr<LlamaLoadedModel> model, double temperature);
    ~LlamaRuntimeConversation() override;

    QFuture<void> sendQuery(const QString& prompt) override;
    QFuture<void> stop() override;
    void close() override;

private:
    struct Shared;

    std::shared_ptr<Shared> shared_;
    std::shared_ptr<SerialWorker> worker_;
    std::shared_ptr<LlamaLoadedModel> model_;
    double temperature_;
    bool sent_ = false;
    bool closed_ = false;
};

} // namespace zorvik
