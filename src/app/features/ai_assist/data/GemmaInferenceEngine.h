#pragma once

#include "app/core/model_runtime/ModelRuntime.h"
#include "app/features/ai_assist/data/GenerationQueue.h"
#include "app/features/ai_assist/data/ModelProvisioning.h"
#include "app/features/ai_assist/data/ProvisioningMode.h"
#include "app/features/ai_assist/domain/LocalInferenceEngine.h"
#include "app/features/ai_assist/domain/ModelProfile.h"

#include <QObject>

namespace zorvik {

// The language model on the on-device runtime: the model's provisioning, and the queue of the
// generations asked of it once it is open.
class GemmaInferenceEngine : public QObject, public LocalInferenceEngine {
    Q_OBJECT
public:
    GemmaInferenceEngine(ModelRuntime* runtime, ModelProfile profile,
                         ProvisioningMode mode = ProvisioningMode::download,
                         QObject* parent = nullptr);
    ~GemmaInferenceEngine() override;

    QFuture<bool> isModelDownloaded() override { return provisioning_.isModelDownloaded(); }
    QFuture<void> ensureDownloaded(Progress onProgress = {}) override {
        return provisioning_.ensureDownloaded(std::move(onProgress));
    }
    QFuture<void> ensureReady() override { return provisioning_.ensureReady(); }
    std::shared_ptr<GenerationStream> generate(const QString& prompt,
                                               const GenerationConfig& config) override {
        return generations_.generate(prompt, config);
    }
    QFuture<void> cancel() override { return generations_.cancel(); }

    bool hasModel() const override { return provisioning_.model() != nullptr; }
    bool preparing() const override { return provisioning_.preparing(); }
    bool generating() const override { return generations_.generating(); }
    bool downloading() const override { return provisioning_.downloading(); }
    std::optional<int> downloadProgress() const override {
        return provisioning_.downloadProgress();
    }
    bool downloadFailed() const override { return provisioning_.downloadFailed(); }
    QFuture<void> generationChain() const override { return generations_.chain(); }

    // Where the model file is in the current provisioning mode.
    QString modelPath() const { return provisioning_.modelPath(); }

private:
    ModelProvisioning provisioning_;
    // After the provisioning, so that it goes first: its conversation belongs to the model.
    GenerationQueue generations_;
};

} // namespace zorvik
