#pragma once

#include "app/features/ai_assist/domain/GenerationConfig.h"
#include "app/features/ai_assist/domain/GenerationStream.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zorvik {

// The on-device language model: provisions the model file, opens it and runs generations one
// after another. Futures fail with std::runtime_error carrying the message.
class LocalInferenceEngine {
public:
    using Progress = std::function<void(int percent)>;

    virtual ~LocalInferenceEngine() = default;

    // Whether the model file is present and verified.
    virtual QFuture<bool> isModelDownloaded() = 0;
    // Installs the model file when needed; a caller during a running install joins it.
    virtual QFuture<void> ensureDownloaded(Progress onProgress = {}) = 0;
    // Installs when needed and opens the model; a caller during a running load joins it.
    virtual QFuture<void> ensureReady() = 0;
    // Queues one generation; the stream's signals come on later turns of the event loop.
    virtual std::shared_ptr<GenerationStream> generate(const QString& prompt,
                                                       const GenerationConfig& config) = 0;
    // Stops the running generation; it then ends normally with the pieces received so far.
    virtual QFuture<void> cancel() = 0;

    virtual bool hasModel() const = 0;
    virtual bool preparing() const = 0;
    // True while any requested generation has not finished.
    virtual bool generating() const = 0;
    virtual bool downloading() const = 0;
    virtual std::optional<int> downloadProgress() const = 0;
    virtual bool downloadFailed() const = 0;
    // Completes when every generation requested so far has finished.
    virtual QFuture<void> generationChain() const = 0;
};

} // namespace zorvik
