/*
 * Runs one answer on a loaded model. It clears the context's memory, builds the prompt's tokens
 * through LlamaPrompt and decodes them in batches of the context's batch size. It then samples one
 * token at a time, decoding each back into the context and handing complete UTF-8 characters to
 * the sink. The stop flag is installed as the model's abort flag for the whole run, and a guard
 * removes it on every exit, throws included.
 */
#include "app/core/model_runtime/LlamaGeneration.h"

#include "app/core/model_runtime/LlamaLoadedModel.h"
#include "app/core/model_runtime/LlamaPrompt.h"
#include "app/core/model_runtime/Utf8PieceBuffer.h"

#include <llama.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorvik {

namespace {

// llama_decode's result when the abort callback ended it; every other non-zero result is treated
// as an error.
constexpr int32_t kDecodeAborted = 2;

using SamplerPtr = std::unique_ptr<llama_sampler, decltype(&llama_sampler_free)>;

// Temperature, then a random draw from the whole vocabulary.
SamplerPtr makeSampler(double temperature) {
    // The chain owns the samplers added to it, so freeing the chain through this pointer frees the
    // temperature and distribution samplers too.
    SamplerPtr chain(llama_sampler_chain_init(llama_sampler_chain_default_params()),
                     &llama_sampler_free);
    llama_sampler_chain_add(chain.get(), llama_sampler_init_temp(float(temperature)));
    llama_sampler_chain_add(chain.get(), llama_sampler_init_dist(LLAMA_DEFAULT_SEED));
    return chain;
}

// False when the decode was aborted by stop.
bool decode(llama_context* context, llama_token* tokens, int count) {
    const int32_t result = llama_decode(context, llama_batch_get_one(tokens, count));
    if (result == kDecodeAborted)
        return false;
    if (result != 0)
        throw std::runtime_error("The model failed to decode (" + std::to_string(result) + ")");
    return true;
}

std::string tokenText(const llama_vocab* vocab, llama_token token) {
    // 64 bytes fits most pieces; a longer one is fetched again at its exact size below.
    std::string text(64, '\0');
    int32_t size = llama_token_to_piece(vocab, token, text.data(), int32_t(text.size()), 0, false);
    // A negative result is the size the piece needs: a 70-byte piece returns -70, the buffer grows
    // to 70 and the second call fills it.
    if (size < 0) {
        text.resize(size_t(-size));
        size = llama_token_to_piece(vocab, token, text.data(), int32_t(text.size()), 0, false);
    }
    // Clamping at zero leaves an empty string rather than a negative size if the second call still
    // fails.
    text.resize(size_t(std::max(size, 0)));
    return text;
}

} // namespace

void LlamaGeneration::run(LlamaLoadedModel& model, const QString& prompt, double temperature,
                          const std::atomic<bool>& stop, const PieceSink& onPiece) {
    llama_context* context = model.context();
    const llama_vocab* vocab = model.vocab();
    // Conversations share this one context, so each run starts from an empty memory rather than
    // after the previous answer.
    llama_memory_clear(llama_get_memory(context), true);

    std::vector<llama_token> tokens = LlamaPrompt::tokenize(model.model(), prompt);
    const int limit = model.contextTokens();
    // Equal counts are rejected too: a context of 2048 with a 2048-token prompt would leave no
    // room for a single answer token.
    if (int(tokens.size()) >= limit)
        throw std::runtime_error(
            "The prompt is too long for the model: " + std::to_string(tokens.size()) +
            " tokens, the context holds " + std::to_string(limit));

    model.setAbortFlag(&stop);
    std::unique_ptr<LlamaLoadedModel, void (*)(LlamaLoadedModel*)> clearAbortFlag(
        &model, [](LlamaLoadedModel* m) { m->setAbortFlag(nullptr); });

    // With 1300 prompt tokens and a batch of 512, the decodes take 512, 512 and 276 tokens.
    for (size_t at = 0; at < tokens.size(); at += size_t(model.batchTokens())) {
        const int count = int(std::min(tokens.size() - at, size_t(model.batchTokens())));
        // Stop, whether seen here or inside a decode, ends the run quietly with no error.
        if (stop || !decode(context, tokens.data() + at, count))
            return;
    }

    const SamplerPtr sampler = makeSampler(temperature);
    Utf8PieceBuffer utf8;
    // used counts the tokens now in the context: the prompt plus each sampled token.
    for (int used = int(tokens.size()); !stop; ++used) {
        // Index -1 samples from the logits of the last token decoded.
        llama_token token = llama_sampler_sample(sampler.get(), context, -1);
        if (llama_vocab_is_eog(vocab, token))
            return;
        const std::string bytes = tokenText(vocab, token);
        const QString piece = utf8.take(bytes.data(), qsizetype(bytes.size()));
        if (!piece.isEmpty())
            onPiece(piece);
        // The sampled token is decoded so that the next sample follows it; reaching the context's
        // size ends the answer before any decode beyond it.
        if (used >= limit || stop || !decode(context, &token, 1))
            return;
    }
}

} // namespace zorvik
