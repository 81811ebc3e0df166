#pragma once

#include <QString>

#include <atomic>
#include <memory>

struct llama_context;
struct llama_model;
struct llama_vocab;

namespace zorvik {

// A model file loaded by llama.cpp with its one decoding context. Used on the model worker only:
// conversations take turns on the context, each starting from an empty memory. One thread also
// keeps decoding fast: every thread that decodes leads a team of OpenMP threads of its own, and
// once two teams outnumber the cores their barriers sleep instead of spinning (4x slower).
class LlamaLoadedModel {
public:
    // Loads on the calling thread, CPU only; throws std::runtime_error.
    static std::shared_ptr<LlamaLoadedModel> load(const QString& path, int contextTokens);
    ~LlamaLoadedModel();
    LlamaLoadedModel(const LlamaLoadedModel&) = delete;
    LlamaLoadedModel& operator=(const LlamaLoadedModel&) = delete;

    llama_model* model() const { return model_; }
    llama_context* context() const { return context_; }
    const llama_vocab* vocab() const;
    // The context's size: llama.cpp rounds the one asked for up to a multiple of 256.
    int contextTokens() const;
    int batchTokens() const;
    // Threads a decode uses: one per 64 MiB of weights, leaving one physical core free.
    int threads() const;

    // Decoding stops at the next graph node once this flag is set; nothing when null.
    void setAbortFlag(const std::atomic<bool>* flag) { abortFlag_ = flag; }

private:
    LlamaLoadedModel() = default;
    static bool shouldAbort(void* self);

    llama_model* model_ = nullptr;
    llama_context* context_ = nullptr;
    const std::atomic<bool>* abortFlag_ = nullptr;
};

} // namespace zorvik
