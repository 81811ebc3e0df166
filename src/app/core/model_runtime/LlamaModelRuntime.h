#pragma once

#include "app/core/model_runtime/DownloadPolicy.h"
#include "app/core/model_runtime/LlamaFunctions.h"
#include "app/core/model_runtime/ModelInstallStore.h"
#include "app/core/model_runtime/ModelRuntime.h"

#include <memory>

class QNetworkAccessManager;

namespace zorvik {

class SerialWorker;

// The model runtime on llama.cpp. Model files live in "models" under the application data
// folder, beside the record of the active model; loading and decoding run on one model worker
// thread, downloads on the calling thread's event loop. The library is opened with the first
// model: when it cannot be, that opening fails with LibraryMissingException.
class LlamaModelRuntime : public ModelRuntime {
    Q_OBJECT
public:
    explicit LlamaModelRuntime(const QString& appDataDir, DownloadPolicy policy = {},
                               LazyLibrary& library = llamaLibrary(), QObject* parent = nullptr);
    ~LlamaModelRuntime() override;

    QFuture<void> initialize() override;
    QFuture<void> installFromNetwork(const ModelDescriptor& model, Progress onProgress) override;
    QFuture<void> installFromFile(const QString& path) override;
    QFuture<bool> isInstalled(const QString& fileName) override;
    QFuture<std::optional<ModelInstallRecord>> installRecord(const QString& fileName) override;
    QFuture<void> uninstall(const QString& fileName) override;
    QString downloadedModelPath(const QString& fileName) const override;
    QFuture<std::shared_ptr<RuntimeModel>> openActiveModel(int maxTokens) override;

private:
    std::optional<ModelInstallRecord> recordOf(const QString& fileName) const;
    void activate(const ModelInstallRecord& record);

    QString modelDir_;
    DownloadPolicy policy_;
    LazyLibrary& library_;
    ModelInstallStore store_;
    std::shared_ptr<SerialWorker> worker_;
    QNetworkAccessManager* network_;
    bool downloading_ = false;
};

} // namespace zorvik
