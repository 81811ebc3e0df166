// The functions of llama.cpp the model runtime calls, each through the library opened with the
// first model (see llamaLibrary()).

#include "app/core/model_runtime/LlamaFunctions.h"

#include <llama.h>

namespace {

// The one libllama object for the process; every function defined below calls through it,
// whichever library object the runtime is given.
zorvik::LazyLibrary libllama("libllama.so.0");

} // namespace

// LlamaModelRuntime takes this object as its default library, and its openLlama calls load() on it
// on the model worker before the first model loads. A failure there is rethrown as a
// LibraryMissingException that says the runtime cannot start.
zorvik::LazyLibrary& zorvik::llamaLibrary() {
    return libllama;
}

// Each entry names the library, the return type, llama.cpp's function name, its parameter list and
// the arguments passed on, in the same order as those parameters. The types come from llama.h, so
// each entry has to agree with that header's declaration of the same name. The entries are grouped
// by use: process setup, loading a model, its context and memory, templating, tokenizing and
// decoding, and sampling. llama_backend_init and llama_log_set are called only once a process,
// from openLlama in LlamaModelRuntime.cpp.
ZORVIK_LAZY_FUNCTION(libllama, void, llama_backend_init, (void), ())
ZORVIK_LAZY_FUNCTION(libllama, void, llama_log_set,
                     (ggml_log_callback log_callback, void* user_data), (log_callback, user_data))

ZORVIK_LAZY_FUNCTION(libllama, llama_model_params, llama_model_default_params, (void), ())
ZORVIK_LAZY_FUNCTION(libllama, llama_model*, llama_model_load_from_file,
                     (const char* path_model, llama_model_params params), (path_model, params))
ZORVIK_LAZY_FUNCTION(libllama, void, llama_model_free, (llama_model * model), (model))
ZORVIK_LAZY_FUNCTION(libllama, uint64_t, llama_model_size, (const llama_model* model), (model))
ZORVIK_LAZY_FUNCTION(libllama, const llama_vocab*, llama_model_get_vocab,
                     (const llama_model* model), (model))
ZORVIK_LAZY_FUNCTION(libllama, const char*, llama_model_chat_template,
                     (const llama_model* model, const char* name), (model, name))

ZORVIK_LAZY_FUNCTION(libllama, llama_context_params, llama_context_default_params, (void), ())
ZORVIK_LAZY_FUNCTION(libllama, llama_context*, llama_init_from_model,
                     (llama_model * model, llama_context_params params), (model, params))
ZORVIK_LAZY_FUNCTION(libllama, void, llama_free, (llama_context * ctx), (ctx))
ZORVIK_LAZY_FUNCTION(libllama, uint32_t, llama_n_ctx, (const llama_context* ctx), (ctx))
ZORVIK_LAZY_FUNCTION(libllama, uint32_t, llama_n_batch, (const llama_context* ctx), (ctx))
ZORVIK_LAZY_FUNCTION(libllama, int32_t, llama_n_threads, (llama_context * ctx), (ctx))
ZORVIK_LAZY_FUNCTION(libllama, llama_memory_t, llama_get_memory, (const llama_context* ctx), (ctx))
ZORVIK_LAZY_FUNCTION(libllama, void, llama_memory_clear, (llama_memory_t mem, bool data),
                     (mem, data))

ZORVIK_LAZY_FUNCTION(libllama, int32_t, llama_chat_apply_template,
                     (const char* tmpl, const llama_chat_message* chat, size_t n_msg, bool add_ass,
                      char* buf, int32_t length),
                     (tmpl, chat, n_msg, add_ass, buf, length))
ZORVIK_LAZY_FUNCTION(libllama, int32_t, llama_tokenize,
                     (const llama_vocab* vocab, const char* text, int32_t text_len,
                      llama_token* tokens, int32_t n_tokens_max, bool add_special,
                      bool parse_special),
                     (vocab, text, text_len, tokens, n_tokens_max, add_special, parse_special))
ZORVIK_LAZY_FUNCTION(libllama, int32_t, llama_token_to_piece,
                     (const llama_vocab* vocab, llama_token token, char* buf, int32_t length,
                      int32_t lstrip, bool special),
                     (vocab, token, buf, length, lstrip, special))
ZORVIK_LAZY_FUNCTION(libllama, bool, llama_vocab_is_eog,
                     (const llama_vocab* vocab, llama_token token), (vocab, token))
ZORVIK_LAZY_FUNCTION(libllama, llama_batch, llama_batch_get_one,
                     (llama_token * tokens, int32_t n_tokens), (tokens, n_tokens))
ZORVIK_LAZY_FUNCTION(libllama, int32_t, llama_decode, (llama_context * ctx, llama_batch batch),
                     (ctx, batch))

ZORVIK_LAZY_FUNCTION(libllama, llama_sampler_chain_params, llama_sampler_chain_default_params,
                     (void), ())
ZORVIK_LAZY_FUNCTION(libllama, llama_sampler*, llama_sampler_chain_init,
                     (llama_sampler_chain_params params), (params))
ZORVIK_LAZY_FUNCTION(libllama, void, llama_sampler_chain_add,
                     (llama_sampler * chain, llama_sampler* smpl), (chain, smpl))
ZORVIK_LAZY_FUNCTION(libllama, llama_sampler*, llama_sampler_init_temp, (float t), (t))
ZORVIK_LAZY_FUNCTION(libllama, llama_sampler*, llama_sampler_init_dist, (uint32_t seed), (seed))
ZORVIK_LAZY_FUNCTION(libllama, llama_token, llama_sampler_sample,
                     (llama_sampler * smpl, llama_context* ctx, int32_t idx), (smpl, ctx, idx))
ZORVIK_LAZY_FUNCTION(libllama, void, llama_sampler_free, (llama_sampler * smpl), (smpl))
