#pragma once

#include "app/core/model_runtime/ModelInstallRecord.h"
#include "app/core/model_runtime/ModelRuntime.h"
#include "app/features/ai_assist/data/ProvisioningMode.h"
#include "app/features/ai_assist/domain/LocalInferenceEngine.h"
#include "app/features/ai_assist/domain/ModelProfile.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QPromise>

#include <memory>
#include <optional>

namespace zorvik {

class RuntimeModel;

// Brings the model to where it can answer: installs the file (downloaded, bundled or placed by
// hand), checks its size, repairs a wrong download or a vanished file once, and opens it. Callers
// during a running install or load join it. Without a runtime (it failed to start) every step
// fails and the model is never available.
class ModelProvisioning : public QObject {
    Q_OBJECT
public:
    using Progress = LocalInferenceEngine::Progress;

    static constexpr const char* kNoRuntime = "The on-device model runtime is not available.";

    ModelProvisioning(ModelRuntime* runtime, ModelProfile profile, ProvisioningMode mode,
                      QObject* parent = nullptr);
    ~ModelProvisioning() override;

    QFuture<bool> isModelDownloaded();
    QFuture<void> ensureDownloaded(Progress onProgress = {});
    QFuture<void> ensureReady();

    // The opened model; none until ensureReady succeeded.
    const std::shared_ptr<RuntimeModel>& model() const { return model_; }
    bool preparing() const { return preparing_; }
    bool downloading() const { return downloading_; }
    std::optional<int> downloadProgress() const { return downloadProgress_; }
    bool downloadFailed() const { return downloadFailed_; }

    // Where the model file is in the current provisioning mode.
    QString modelPath() const;

private:
    QString fileName() const { return profile_.model.fileName; }
    QFuture<bool> checkDownloadedFile();
    bool hasExpectedSize(const std::optional<ModelInstallRecord>& record,
                         std::optional<qint64> size) const;
    std::optional<qint64> downloadedFileSize() const;

    // retried: this is the one repair of a download of the wrong size.
    void startDownload(bool retried);
    void verifyDownload(bool retried);
    void redownload();
    void onTruncated(bool retried, qint64 received);
    // The expected size is the pinned one; without a pin, what the runtime recorded.
    QString sizeMismatch(std::optional<qint64> size, qint64 recorded) const;
    void installLocalFile();
    void reportProgress(int percent);
    void finishDownload(const std::optional<QString>& error);

    void prepare(bool repaired);
    void openModel(bool repaired);
    void finishReady(const std::optional<QString>& error);

    QPointer<ModelRuntime> runtime_;
    ModelProfile profile_;
    ProvisioningMode mode_;

    std::shared_ptr<RuntimeModel> model_;
    bool installed_ = false;
    bool preparing_ = false;
    bool downloading_ = false;
    bool downloadFailed_ = false;
    std::optional<int> downloadProgress_;
    // The install or load in flight, which later callers join.
    std::shared_ptr<QPromise<void>> download_;
    QList<Progress> progressListeners_;
    std::shared_ptr<QPromise<void>> ready_;
};

} // namespace zorvik
