#include "app/features/ai_assist/data/GemmaInferenceEngine.h"

#include "ground/async/FailedFuture.h"
#include "app/core/model_runtime/ModelDownloadMismatchException.h"
#include "app/core/model_runtime/ModelMissingException.h"
#include "app/core/model_runtime/RuntimeConversation.h"
#include "app/core/model_runtime/RuntimeModel.h"
#include "app/features/ai_assist/data/FutureCallbacks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

namespace zorvik {
namespace {

Q_LOGGING_CATEGORY(lcAiAssist, "zorvik.aiassist")

using Record = std::optional<ModelInstallRecord>;

std::shared_ptr<QPromise<void>> startedPromise() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    return promise;
}

QString exceptionText(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

// The bytes a download had stored when it was given up as cut short; nothing for any other
// outcome.
std::optional<qint64> truncatedSize(QFuture<void> future) {
    try {
        future.waitForFinished();
    } catch (const ModelDownloadMismatchException& e) {
        return e.size();
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

GemmaInferenceEngine::GemmaInferenceEngine(ModelRuntime* runtime, ModelProfile profile,
                                           ProvisioningMode mode, QObject* parent)
    : QObject(parent), runtime_(runtime), profile_(std::move(profile)), mode_(mode) {}

GemmaInferenceEngine::~GemmaInferenceEngine() {
    if (session_) {
        disconnect(session_.get(), nullptr, this, nullptr);
        session_->close();
    }
}

QString GemmaInferenceEngine::modelPath() const {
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

// --- Provisioning -------------------------------------------------------------------------

QFuture<bool> GemmaInferenceEngine::isModelDownloaded() {
    if (installed_ || model_)
        return QtFuture::makeReadyFuture(true);
    if (!runtime_)
        return QtFuture::makeReadyFuture(false);
    if (mode_ != ProvisioningMode::download)
        return QtFuture::makeReadyFuture(QFileInfo::exists(modelPath()));
    return checkDownloadedFile();
}

QFuture<bool> GemmaInferenceEngine::checkDownloadedFile() {
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> result = promise->future();
    FutureCallbacks::whenFinished(
        runtime_->installRecord(fileName()), this, [this, promise](const QFuture<Record>& record) {
            const bool ok = !FutureCallbacks::failureOf(record) &&
                            hasExpectedSize(record.result(), downloadedFileSize());
            promise->addResult(ok);
            promise->finish();
        });
    return result;
}

bool GemmaInferenceEngine::hasExpectedSize(const Record& record, std::optional<qint64> size) const {
    if (!record || !size)
        return false;
    // An expected size of 0 means the size the server announced, which the runtime recorded.
    const ModelDescriptor& model = profile_.model;
    const qint64 expected = model.expectedSize > 0 ? model.expectedSize : record->size;
    return *size == expected && (!model.pinsSize() || model.admitsSize(*size));
}

std::optional<qint64> GemmaInferenceEngine::downloadedFileSize() const {
    const QFileInfo file(runtime_ ? runtime_->downloadedModelPath(fileName()) : QString());
    if (!file.isFile())
        return std::nullopt;
    return file.size();
}

QFuture<void> GemmaInferenceEngine::ensureDownloaded(Progress onProgress) {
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
        FutureCallbacks::whenFinished(
            checkDownloadedFile(), this, [this](const QFuture<bool>& present) {
                if (!FutureCallbacks::failureOf(present) && present.result())
                    finishDownload(std::nullopt);
                else
                    startDownload(false);
            });
    }
    return result;
}

void GemmaInferenceEngine::startDownload(bool retried) {
    if (!runtime_)
        return finishDownload(QString::fromUtf8(kNoRuntime));
    downloading_ = true;
    QPointer<GemmaInferenceEngine> self(this);
    // The runtime reports progress on its own thread.
    auto progress = [self](int percent) {
        if (GemmaInferenceEngine* engine = self.data()) {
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
        FutureCallbacks::whenFinished(runtime_->installFromNetwork(profile_.model, progress), this,
                                      [this, retried](const QFuture<void>& installed) {
                                          if (auto cut = truncatedSize(installed))
                                              onTruncated(retried, *cut);
                                          else if (auto error =
                                                       FutureCallbacks::failureOf(installed))
                                              finishDownload(error);
                                          else
                                              verifyDownload(retried);
                                      });
    } catch (const std::exception& e) {
        finishDownload(exceptionText(e));
    }
}

void GemmaInferenceEngine::verifyDownload(bool retried) {
    if (!runtime_)
        return finishDownload(QString::fromUtf8(kNoRuntime));
    FutureCallbacks::whenFinished(runtime_->installRecord(fileName()), this,
                                  [this, retried](const QFuture<Record>& found) {
                                      if (auto error = FutureCallbacks::failureOf(found))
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
void GemmaInferenceEngine::onTruncated(bool retried, qint64 received) {
    if (!retried) {
        qCInfo(lcAiAssist).noquote()
            << "[AI] the model download did not give the model file; downloading it once more";
        return startDownload(true);
    }
    finishDownload(sizeMismatch(received, 0));
}

QString GemmaInferenceEngine::sizeMismatch(std::optional<qint64> size, qint64 recorded) const {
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
void GemmaInferenceEngine::redownload() {
    if (!runtime_)
        return finishDownload(QString::fromUtf8(kNoRuntime));
    FutureCallbacks::whenFinished(runtime_->uninstall(fileName()), this,
                                  [this](const QFuture<void>& removed) {
                                      if (auto error = FutureCallbacks::failureOf(removed))
                                          return finishDownload(error);
                                      startDownload(true);
                                  });
}

void GemmaInferenceEngine::installLocalFile() {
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
    FutureCallbacks::whenFinished(runtime_->installFromFile(path), this,
                                  [this](const QFuture<void>& installed) {
                                      finishDownload(FutureCallbacks::failureOf(installed));
                                  });
}

void GemmaInferenceEngine::reportProgress(int percent) {
    if (!downloading_)
        return;
    downloadProgress_ = percent;
    const QList<Progress> listeners = progressListeners_;
    for (const Progress& listener : listeners)
        listener(percent);
}

void GemmaInferenceEngine::finishDownload(const std::optional<QString>& error) {
    downloading_ = false;
    downloadProgress_.reset();
    progressListeners_.clear();
    if (error)
        downloadFailed_ = true;
    else
        installed_ = true;
    FutureCallbacks::settle(std::exchange(download_, nullptr), error);
}

QFuture<void> GemmaInferenceEngine::ensureReady() {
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

void GemmaInferenceEngine::prepare(bool repaired) {
    FutureCallbacks::whenFinished(ensureDownloaded(), this,
                                  [this, repaired](const QFuture<void>& downloaded) {
                                      if (auto error = FutureCallbacks::failureOf(downloaded))
                                          return finishReady(error);
                                      openModel(repaired);
                                  });
}

void GemmaInferenceEngine::openModel(bool repaired) {
    if (!runtime_)
        return finishReady(QString::fromUtf8(kNoRuntime));
    using Opened = QFuture<std::shared_ptr<RuntimeModel>>;
    FutureCallbacks::whenFinished(
        runtime_->openActiveModel(profile_.contextLength), this,
        [this, repaired](const Opened& opened) {
            std::optional<QString> error = FutureCallbacks::failureOf(opened);
            if (!error && !opened.result())
                error = QStringLiteral("The model could not be opened.");
            if (!error) {
                model_ = opened.result();
                return finishReady(std::nullopt);
            }
            if (repaired || !failedWith<ModelMissingException>(opened) || !runtime_)
                return finishReady(error);
            // The record points to a deleted file: drop it and install again, once.
            FutureCallbacks::whenFinished(
                runtime_->uninstall(fileName()), this, [this](const QFuture<void>& removed) {
                    if (auto ignored = FutureCallbacks::failureOf(removed))
                        qCInfo(lcAiAssist).noquote() << "[AI] uninstall:" << *ignored;
                    installed_ = false;
                    prepare(true);
                });
        });
}

void GemmaInferenceEngine::finishReady(const std::optional<QString>& error) {
    preparing_ = false;
    FutureCallbacks::settle(std::exchange(ready_, nullptr), error);
}

// --- Generations --------------------------------------------------------------------------

QFuture<void> GemmaInferenceEngine::generationChain() const {
    if (pendingGenerations_ == 0 || !chain_)
        return QtFuture::makeReadyFuture();
    return chain_->future();
}

std::shared_ptr<GenerationStream> GemmaInferenceEngine::generate(const QString& prompt,
                                                                 const GenerationConfig& config) {
    auto stream = std::make_shared<GenerationStream>();
    queued_.push_back(Generation{++nextGenerationId_, prompt, config, stream});
    if (pendingGenerations_++ == 0)
        chain_ = startedPromise();
    startNextGeneration();
    return stream;
}

void GemmaInferenceEngine::startNextGeneration() {
    if (current_ || queued_.empty())
        return;
    current_ = std::move(queued_.front());
    queued_.pop_front();
    // From here a cancel applies to this generation, even before its conversation exists.
    cancelled_ = false;
    const quint64 id = current_->id;
    // On a later turn, so the reader can connect to the stream first.
    QTimer::singleShot(0, this, [this, id] { runGeneration(id); });
}

void GemmaInferenceEngine::runGeneration(quint64 id) {
    if (!current_ || current_->id != id)
        return;
    const std::shared_ptr<GenerationStream> stream = current_->stream.lock();
    if (!model_) {
        if (stream)
            stream->fail(QString::fromUtf8(kNotReady));
        return finishGeneration();
    }
    if (!stream || stream->isClosed() || cancelled_)
        return finishGeneration();
    try {
        session_ = model_->createConversation(current_->config.temperature);
        if (!session_)
            throw std::runtime_error("The model could not start a conversation.");
        RuntimeConversation* session = session_.get();
        connect(session, &RuntimeConversation::piece, this,
                [this, id](const QString& text) { onPiece(id, text); });
        connect(session, &RuntimeConversation::finished, this,
                [this, id] { onGenerationEnd(id, std::nullopt); });
        connect(session, &RuntimeConversation::failed, this,
                [this, id](const QString& message) { onGenerationEnd(id, message); });
        FutureCallbacks::whenFinished(session_->sendQuery(current_->prompt), this,
                                      [this, id](const QFuture<void>& sent) {
                                          if (auto error = FutureCallbacks::failureOf(sent))
                                              onGenerationEnd(id, error);
                                      });
    } catch (const std::exception& e) {
        if (stream)
            stream->fail(exceptionText(e));
        finishGeneration();
    }
}

void GemmaInferenceEngine::onPiece(quint64 id, const QString& text) {
    if (!current_ || current_->id != id)
        return;
    const std::shared_ptr<GenerationStream> stream = current_->stream.lock();
    if (!stream || stream->isClosed())
        return finishGeneration(); // the reader went away: stop reading at once
    if (!cancelled_)
        stream->add(text);
}

void GemmaInferenceEngine::onGenerationEnd(quint64 id, const std::optional<QString>& error) {
    if (!current_ || current_->id != id)
        return;
    if (error) {
        if (const auto stream = current_->stream.lock())
            stream->fail(*error);
    }
    finishGeneration();
}

void GemmaInferenceEngine::finishGeneration() {
    if (session_) {
        disconnect(session_.get(), nullptr, this, nullptr);
        session_->close();
        // This may run inside one of the conversation's own signals: it is let go once they
        // have returned.
        QMetaObject::invokeMethod(
            this, [released = std::move(session_)] {}, Qt::QueuedConnection);
    }
    const std::shared_ptr<GenerationStream> stream =
        current_ ? current_->stream.lock() : std::shared_ptr<GenerationStream>();
    current_.reset();
    std::shared_ptr<QPromise<void>> settled;
    if (--pendingGenerations_ == 0)
        settled = std::move(chain_);
    // The reader may queue the next generation from these signals.
    if (stream)
        stream->close();
    if (settled)
        settled->finish();
    startNextGeneration();
}

QFuture<void> GemmaInferenceEngine::cancel() {
    cancelled_ = true;
    if (!session_)
        return QtFuture::makeReadyFuture();
    auto promise = startedPromise();
    QFuture<void> result = promise->future();
    try {
        FutureCallbacks::whenFinished(
            session_->stop(), this, [promise](const QFuture<void>& stopped) {
                if (auto error = FutureCallbacks::failureOf(stopped))
                    qCWarning(lcAiAssist).noquote() << "[AI] stop failed:" << *error;
                promise->finish();
            });
    } catch (const std::exception& e) {
        qCWarning(lcAiAssist).noquote() << "[AI] stop failed:" << e.what();
        promise->finish();
    }
    return result;
}

} // namespace zorvik
