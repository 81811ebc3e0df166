/*
 * Runs models through llama.cpp and keeps a JSON record of the one active model in the models
 * folder. That model is installed either by download or from a local file, and a downloaded file
 * it replaces is deleted. Opening the active model first checks that the file still exists with
 * the recorded size. It then opens the library and loads the model on the serial worker, and wraps
 * the model, with that worker, in a LlamaRuntimeModel. A missing, changed or unreadable file fails
 * with ModelMissingException, and downloading_ allows one download at a time.
 */
#include "app/core/model_runtime/LlamaModelRuntime.h"

#include "app/core/model_runtime/LlamaLoadedModel.h"
#include "app/core/model_runtime/LlamaRuntimeModel.h"
#include "app/core/model_runtime/LlamaUnreadableModelException.h"
#include "app/core/model_runtime/ModelDownload.h"
#include "app/core/model_runtime/ModelMissingException.h"
#include "app/core/utils/PrivateFolder.h"
#include "ground/async/FailedFuture.h"
#include "ground/async/SerialWorker.h"
#include "ground/library/LibraryMissingException.h"
#include "ground/logging/LogCategories.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>

#include <llama.h>

#include <mutex>

namespace zorvik {

namespace {

// llama.cpp talks a lot while loading; only its warnings and errors reach the log.
void logFromLlama(ggml_log_level level, const char* text, void*) {
    // Only warnings and errors pass; llama.cpp's info and debug output while loading is dropped.
    if (level == GGML_LOG_LEVEL_WARN || level == GGML_LOG_LEVEL_ERROR)
        qCWarning(lcModel).noquote() << "[llama]" << QString::fromUtf8(text).trimmed();
}

// A descriptor's file name is joined to the model folder: it must stay inside it.
bool isPlainFileName(const QString& name) {
    // Rejects names such as "", ".." or "../x.gguf" that would point outside the model folder once
    // joined to it.
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\\');
}

// On the model worker, before the first model: the library and its CPU backend, once a process.
void openLlama(LazyLibrary& library) {
    try {
        library.load();
    } catch (const LibraryMissingException& e) {
        // The rethrow adds the prefix while keeping the exception type, so callers can still tell
        // a missing library apart from other failures.
        throw LibraryMissingException(std::string("The model runtime cannot start: ") + e.what());
    }
    // Function-local and static, so the log hook and backend start once a process, however many
    // runtimes are created. The log callback is set first so that the backend's own messages
    // already pass the filter.
    static std::once_flag backend;
    std::call_once(backend, [] {
        llama_log_set(&logFromLlama, nullptr);
        llama_backend_init();
    });
}

} // namespace

LlamaModelRuntime::LlamaModelRuntime(const QString& appDataDir, DownloadPolicy policy,
                                     LazyLibrary& library, QObject* parent)
    : ModelRuntime(parent), modelDir_(appDataDir + "/models"), policy_(policy), library_(library),
      store_(modelDir_ + "/installed-model.json"),
      worker_(std::make_shared<SerialWorker>(QStringLiteral("model-worker"))),
      network_(new QNetworkAccessManager(this)) {}

LlamaModelRuntime::~LlamaModelRuntime() = default;

// Nothing to wait for: llama.cpp is opened with the first model, off the first frame's path.
QFuture<void> LlamaModelRuntime::initialize() {
    // Ready at once, so the first frame never waits on llama.cpp.
    return QtFuture::makeReadyFuture();
}

QFuture<void> LlamaModelRuntime::installFromNetwork(const ModelDescriptor& model,
                                                    Progress onProgress) {
    // The name is checked before the busy flag is set, so a rejected name leaves the runtime free
    // for the next download.
    if (!isPlainFileName(model.fileName))
        return failedFuture("Invalid model file name: " + model.fileName);
    if (downloading_)
        return failedFuture("A model download is already running");
    downloading_ = true;
    const QString target = downloadedModelPath(model.fileName);
    auto* download =
        new ModelDownload(network_, model, target, policy_, std::move(onProgress), this);
    // The future's own exception passes on unchanged, so a truncated download stays one.
    return download->start().then(
        this, [this, download, fileName = model.fileName, target](QFuture<qint64> stored) {
            downloading_ = false;
            download->deleteLater();
            // Marked as downloaded, so a later install or uninstall may delete the file, with the
            // size the download reports as stored.
            activate(ModelInstallRecord{fileName, target, true, stored.result()});
        });
}

QFuture<void> LlamaModelRuntime::installFromFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return failedFuture("Model file not found at " + path);
    try {
        // A local file is recorded with downloaded false, so neither activate nor uninstall will
        // ever delete it.
        activate(ModelInstallRecord{info.fileName(), info.absoluteFilePath(), false, info.size()});
    } catch (const std::exception& e) {
        return failedFuture(QString::fromUtf8(e.what()));
    }
    return QtFuture::makeReadyFuture();
}

void LlamaModelRuntime::activate(const ModelInstallRecord& record) {
    // The folder must exist before the store writes its record into it.
    PrivateFolder::ensure(modelDir_);
    // The previous record is read before the save overwrites it, so its file can still be found
    // and removed.
    const std::optional<ModelInstallRecord> previous = store_.load();
    store_.save(record);
    // There is one active model: a downloaded file it replaces is of no further use.
    if (previous && previous->downloaded && previous->path != record.path)
        QFile::remove(previous->path);
}

std::optional<ModelInstallRecord> LlamaModelRuntime::recordOf(const QString& fileName) const {
    std::optional<ModelInstallRecord> record = store_.load();
    // The store holds a single record, so any other file name gets nothing.
    return record && record->fileName == fileName ? record : std::nullopt;
}

QFuture<bool> LlamaModelRuntime::isInstalled(const QString& fileName) {
    return QtFuture::makeReadyFuture(recordOf(fileName).has_value());
}

QFuture<std::optional<ModelInstallRecord>>
LlamaModelRuntime::installRecord(const QString& fileName) {
    return QtFuture::makeReadyFuture(recordOf(fileName));
}

QFuture<void> LlamaModelRuntime::uninstall(const QString& fileName) {
    const std::optional<ModelInstallRecord> record = recordOf(fileName);
    if (!record)
        return failedFuture("No installed model named " + fileName);
    try {
        // A downloaded file already gone counts as removed. The record is cleared only after the
        // removal succeeds, so a failed removal keeps the model installed.
        if (record->downloaded && QFile::exists(record->path) && !QFile::remove(record->path))
            return failedFuture("Could not remove the model file " + record->path);
        store_.clear();
    } catch (const std::exception& e) {
        return failedFuture(QString::fromUtf8(e.what()));
    }
    return QtFuture::makeReadyFuture();
}

QString LlamaModelRuntime::downloadedModelPath(const QString& fileName) const {
    return modelDir_ + "/" + fileName;
}

QFuture<std::shared_ptr<RuntimeModel>> LlamaModelRuntime::openActiveModel(int maxTokens) {
    using Result = std::shared_ptr<RuntimeModel>;
    const std::optional<ModelInstallRecord> record = store_.load();
    const auto missing = [](const QString& message) {
        return failedFuture<Result>(std::make_exception_ptr(ModelMissingException(message)));
    };
    if (!record)
        return missing(QStringLiteral("No model is installed"));
    const QFileInfo file(record->path);
    if (!file.isFile())
        return missing("The model " + record->fileName +
                       " is no longer installed: " + record->path + " is missing");
    // The size check catches a file replaced or cut short since install: a record of 4000 bytes
    // against a 3000-byte file fails as missing.
    if (file.size() != record->size)
        return missing(
            QString("The model %1 is no longer installed as it was: %2 has %3 bytes, expected %4")
                .arg(record->fileName, record->path)
                .arg(file.size())
                .arg(record->size));

    // The worker's own jobs hold no reference to it, so it always ends on this thread.
    return worker_
        ->run([library = &library_, path = record->path, maxTokens] {
            // Called on every open; the library's own opening and the once_flag make the later
            // calls cheap.
            openLlama(*library);
            try {
                return LlamaLoadedModel::load(path, maxTokens);
            } catch (const LlamaUnreadableModelException& e) {
                // A file llama.cpp cannot read is as good as none: the caller's repair applies.
                throw ModelMissingException("The model is no longer installed: " +
                                            QString::fromUtf8(e.what()));
            }
        })
        .then([worker = worker_](std::shared_ptr<LlamaLoadedModel> model) -> Result {
            // The runtime model keeps a share of the worker, so the worker outlives this runtime
            // for as long as a model is open.
            return std::make_shared<LlamaRuntimeModel>(worker, std::move(model));
        });
}

} // namespace zorvik
