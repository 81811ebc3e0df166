#include "app/core/model_runtime/LlamaLoadedModel.h"

#include "app/core/model_runtime/LlamaUnreadableModelException.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>

#include <llama.h>

#include <algorithm>
#include <stdexcept>

namespace zorvik {

namespace {

constexpr int kBatchTokens = 512;

// Decoding is bound by memory bandwidth: a second hardware thread per core only contends for it,
// so at most one thread per physical core (as llama.cpp's own tools choose).
int physicalCoreCount() {
    QSet<QString> cores;
    const QDir cpus("/sys/devices/system/cpu");
    for (const QString& cpu : cpus.entryList({"cpu[0-9]*"}, QDir::Dirs)) {
        QFile siblings(cpus.filePath(cpu + "/topology/thread_siblings_list"));
        if (siblings.open(QIODevice::ReadOnly))
            cores.insert(QString::fromLatin1(siblings.readAll().trimmed()));
    }
    return cores.isEmpty() ? QThread::idealThreadCount() : int(cores.size());
}

// Threads meet at a barrier after every operation of the graph, so one that is preempted holds
// up all the others. For a small model that costs more than the work shared: one thread per
// 64 MiB of weights read per token. And one core stays free for the GUI thread that receives
// the pieces (and the rest of the desktop), else it preempts a decoding thread at every token.
int threadsFor(const llama_model* model) {
    constexpr uint64_t kBytesPerThread = 64ull << 20;
    const auto wanted = int(std::min<uint64_t>(llama_model_size(model) / kBytesPerThread, 1024));
    return std::clamp(wanted, 1, std::max(1, physicalCoreCount() - 1));
}

} // namespace

std::shared_ptr<LlamaLoadedModel> LlamaLoadedModel::load(const QString& path, int contextTokens) {
    std::shared_ptr<LlamaLoadedModel> loaded(new LlamaLoadedModel);

    llama_model_params modelParams = llama_model_default_params();
    modelParams.n_gpu_layers = 0;
    loaded->model_ = llama_model_load_from_file(QFile::encodeName(path).constData(), modelParams);
    if (!loaded->model_)
        throw LlamaUnreadableModelException("llama.cpp cannot read " + path.toStdString());

    llama_context_params contextParams = llama_context_default_params();
    contextParams.n_ctx = uint32_t(contextTokens);
    contextParams.n_batch = kBatchTokens;
    contextParams.n_ubatch = kBatchTokens;
    contextParams.n_threads = contextParams.n_threads_batch = threadsFor(loaded->model_);
    contextParams.no_perf = true;
    contextParams.abort_callback = &LlamaLoadedModel::shouldAbort;
    contextParams.abort_callback_data = loaded.get();
    loaded->context_ = llama_init_from_model(loaded->model_, contextParams);
    if (!loaded->context_)
        throw std::runtime_error("Could not create a context of " + std::to_string(contextTokens) +
                                 " tokens for " + path.toStdString());
    return loaded;
}

LlamaLoadedModel::~LlamaLoadedModel() {
    if (context_)
        llama_free(context_);
    if (model_)
        llama_model_free(model_);
}

const llama_vocab* LlamaLoadedModel::vocab() const {
    return llama_model_get_vocab(model_);
}

int LlamaLoadedModel::contextTokens() const {
    return int(llama_n_ctx(context_));
}

int LlamaLoadedModel::batchTokens() const {
    return int(llama_n_batch(context_));
}

int LlamaLoadedModel::threads() const {
    return llama_n_threads(context_);
}

bool LlamaLoadedModel::shouldAbort(void* self) {
    const auto* flag = static_cast<LlamaLoadedModel*>(self)->abortFlag_;
    return flag && flag->load(std::memory_order_relaxed);
}

} // namespace zorvik
