#include "app/features/ai_assist/data/ModelProvisioning.h"

#include "app/core/model_runtime/ModelDownloadMismatchException.h"
#include "app/core/model_runtime/ModelMissingException.h"
#include "app/core/model_runtime/RuntimeModel.h"
#include "ground/async/FailedFuture.h"
#include "ground/logging/LogCategories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zorvik {
namespace {

using Record = std::optional<ModelInstallRecord>;

std::shared_ptr<QPromise<void>> startedPromise() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    return promise;
}

QString exceptionText(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

} // namespace

ModelProvisioning::ModelProvisioning(ModelRuntime* runtime, ModelProfile profile,
                                     ProvisioningMode mode, QObject* parent)
    : QObject(parent), runtime_(runtime), profile_(std::move(profile)), mode_(mode) {}

ModelProvisioning::~ModelProvisioning() = default;

QString ModelProvisioning::modelPath() const {
    switch (mode_) {
    case ProvisioningMode::bundled: {
        QDir contents(QCoreApplication::applicationDirPath());
        contents.cdUp();
        return contents.path() + QStringLiteral("/Resources/") + fileName();
    }
    case ProvisioningMode::sideload:
        return QString::fromLocal8Bit(qgetenv("HOME")) + QStringLiteral("/zorvik-models/") +
               fileName();
    case ProvisioningMode::download:
        break;
    }
    return runtime_ ? runtime_->downloadedModelPath(fileName()) : QString();
}

QFuture<bool> ModelProvisioning::isModelDownloaded() {
    if (installed_ || model_)
        return QtFuture::makeReadyFuture(true);
    if (!runtime_)
        return QtFuture::makeReadyFuture(false);
    if (mode_ != ProvisioningMode::download)
        return QtFuture::makeReadyFuture(QFileInfo::exists(modelPath()));
    return checkDownloadedFile();
}

QFuture<bool> ModelProvisioning::checkDownloadedFile() {
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> result = promise->future();
    whenFinished(runtime_->installRecord(fileName()), this,
                 [this, promise](const QFuture<Record>& record) {
                     const bool ok = !failureOf(record) &&
                                     hasExpectedSize(record.result(), downloadedFileSize());
                     promise->addResult(ok);
                     promise->finish();
                 });
    return result;
}

bool ModelProvisioning::hasExpectedSize(const Record& record, std::optional<qint64> size) const {
    if (!record || !size)
        return false;
    // An expected size of 0 means the size the server announced, which the runtime recorded.
    const ModelDescriptor& model = profile_.model;
    const qint64 expected = model.expectedSize > 0 ? model.expectedSize : record->size;
    return *size == expected && (!model.pinsSize() || model.admitsSize(*size));
}

std::optional<qint64> ModelProvisioning::downloadedFileSize() const {
    const QFileInfo file(runtime_ ? runtime_->downloadedModelPath(fileName()) : QString());
    if (!file.isFile())
        return std::nullopt;
    return file.size();
}

QFuture<void> ModelProvisioning::ensureDownloaded(Progress onProgress) {
    if (installed_ || model_)
        return QtFuture::makeReadyFuture();
    if (onProgress)
        progressListeners_.append(std::move(onProgress));
    if (download_)
        return download_->future();

    download_ = startedPromise();
    QFuture<void> result = download_->future();
    downloadFailed_ = false;
    if (!runtime_) {
        finishDownload(QString::fromUtf8(kNoRuntime));
    } else if (mode_ != ProvisioningMode::download) {
        installLocalFile();
    } else {
        // A file installed and verified in an earlier run is used as it is.
        whenFinished(checkDownloadedFile(), this, [this](const QFuture<bool>& present) {
            if (!failureOf(present) && present.result())
                finishDownload(std::nullopt);
            else
                startDownload(false);
        });
    }
    return result;
}

void ModelProvisioning::startDownload(bool retried) {
    if (!runtime_)
        return finishDownload(QString::fromUtf8(kNoRuntime));
    downloading_ = true;
    QPointer<ModelProvisioning> self(this);
    // The runtime reports progress on its own thread.
    auto progress = [self](int percent) {
        if (ModelProvisioning* engine = self.data()) {
            QMetaObject::invokeMethod(
                engine,
                [self, percent] {
                    if (self)
                        self->reportProgress(percent);
                },
                Qt::QueuedConnection);
        }
    };
    try {
        whenFinished(runtime_->installFromNetwork(profile_.model, progress), this,
                     [this, retried](const QFuture<void>& installed) {
                         if (auto cut = failureAs<ModelDownloadMismatchException>(installed))
                             onTruncated(retried, cut->size());
                         else if (auto error = failureOf(installed))
                             finishDownload(error);
                         else
                             verifyDownload(retried);
                     });
    } catch (const std::exception& e) {
        finishDownload(exceptionText(e));
    }
}

void ModelProvisioning::verifyDownload(bool retried) {
    if (!runtime_)
        return finishDownload(QString::fromUtf8(kNoRuntime));
    whenFinished(runtime_->installRecord(fileName()), this,
                 [this, retried](const QFuture<Record>& found) {
                     if (auto error = failureOf(found))
                         return finishDownload(error);
                     const Record record = found.result();
                     const std::optional<qint64> size = downloadedFileSize();
                     if (hasExpectedSize(record, size))
                         return finishDownload(std::nullopt);
                     if (!retried)
                         return redownload();
                     finishDownload(sizeMismatch(size, record ? record->size : 0));
                 });
}

// A transfer the runtime could not complete even by continuing it, or a body that is not the
// pinned file, counts as a file of the wrong size: it gets the same one fresh download.
void ModelProvisioning::onTruncated(bool retried, qint64 received) {
    if (!retried) {
        qCInfo(lcAiAssist).noquote()
            << "[AI] the model download did not give the model file; downloading it once more";
        return startDownload(true);
    }
    finishDownload(sizeMismatch(received, 0));
}

QString ModelProvisioning::sizeMismatch(std::optional<qint64> size, qint64 recorded) const {
    const ModelDescriptor& model = profile_.model;
    const QString expected = model.expectedSize > 0 ? QString::number(model.expectedSize)
                             : model.maximumSize > 0
                                 ? QString("%1 to %2").arg(model.minimumSize).arg(model.maximumSize)
                                 : QString::number(recorded);
    return QStringLiteral("Downloaded model size mismatch for ") + fileName() +
           QStringLiteral(": expected ") + expected + QStringLiteral(" bytes, got ") +
           (size ? QString::number(*size) : QStringLiteral("null")) +
           QStringLiteral(" after a retry. The download is likely truncated by a flaky connection "
                          "— try again later.");
}

// The one automatic repair of a download of the wrong size.
void ModelProvisioning::redownload() {
    if (!runtime_)
        return finishDownload(QString::fromUtf8(kNoRuntime));
    whenFinished(runtime_->uninstall(fileName()), this, [this](const QFuture<void>& removed) {
        if (auto error = failureOf(removed))
            return finishDownload(error);
        startDownload(true);
    });
}

void ModelProvisioning::installLocalFile() {
    const QString path = modelPath();
    if (!QFileInfo::exists(path)) {
        if (mode_ == ProvisioningMode::bundled)
            return finishDownload(QStringLiteral("Bundled model not found at ") + path +
                                  QStringLiteral(". The build must copy ") + fileName() +
                                  QStringLiteral(" into the Resources folder beside the "
                                                 "executable's folder."));
        return finishDownload(QStringLiteral("Model not found at ") + path +
                              QStringLiteral(". Place ") + fileName() +
                              QStringLiteral(" there (development sideload mode)."));
    }
    downloading_ = true;
    whenFinished(runtime_->installFromFile(path), this,
                 [this](const QFuture<void>& installed) { finishDownload(failureOf(installed)); });
}

void ModelProvisioning::reportProgress(int percent) {
    if (!downloading_)
        return;
    downloadProgress_ = percent;
    const QList<Progress> listeners = progressListeners_;
    for (const Progress& listener : listeners)
        listener(percent);
}

void ModelProvisioning::finishDownload(const std::optional<QString>& error) {
    downloading_ = false;
    downloadProgress_.reset();
    progressListeners_.clear();
    if (error)
        downloadFailed_ = true;
    else
        installed_ = true;
    settle(std::exchange(download_, nullptr), error);
}

QFuture<void> ModelProvisioning::ensureReady() {
    if (model_)
        return QtFuture::makeReadyFuture();
    if (ready_)
        return ready_->future();
    ready_ = startedPromise();
    QFuture<void> result = ready_->future();
    preparing_ = true;
    prepare(false);
    return result;
}

void ModelProvisioning::prepare(bool repaired) {
    whenFinished(ensureDownloaded(), this, [this, repaired](const QFuture<void>& downloaded) {
        if (auto error = failureOf(downloaded))
            return finishReady(error);
        openModel(repaired);
    });
}

void ModelProvisioning::openModel(bool repaired) {
    if (!runtime_)
        return finishReady(QString::fromUtf8(kNoRuntime));
    using Opened = QFuture<std::shared_ptr<RuntimeModel>>;
    whenFinished(runtime_->openActiveModel(profile_.contextLength), this,
                 [this, repaired](const Opened& opened) {
                     std::optional<QString> error = failureOf(opened);
                     if (!error && !opened.result())
                         error = QStringLiteral("The model could not be opened.");
                     if (!error) {
                         model_ = opened.result();
                         return finishReady(std::nullopt);
                     }
                     if (repaired || !failedWith<ModelMissingException>(opened) || !runtime_)
                         return finishReady(error);
                     // The record points to a deleted file: drop it and install again, once.
                     whenFinished(runtime_->uninstall(fileName()), this,
                                  [this](const QFuture<void>& removed) {
                                      if (auto ignored = failureOf(removed))
                                          qCInfo(lcAiAssist).noquote()
                                              << "[AI] uninstall:" << *ignored;
                                      installed_ = false;
                                      prepare(true);
                                  });
                 });
}

void ModelProvisioning::finishReady(const std::optional<QString>& error) {
    preparing_ = false;
    settle(std::exchange(ready_, nullptr), error);
}

} // namespace zorvik
