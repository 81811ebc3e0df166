/*
 * Builds a small llama-architecture GGUF file for tests. The tokenizer keys are copied from a
 * vocabulary GGUF, the hyperparameter keys are set from the struct's fields, and the token
 * embedding, output norm and per-layer attention and feed-forward tensors are filled with seeded
 * random values. write does everything in one pass. It reads only the metadata of vocabPath, sizes
 * one ggml context to hold every tensor, then fills and quantizes the weights row by row. Finally
 * it hands the tensors to ggml's GGUF writer. Equal fields and seed give equal weights, because
 * one mt19937 is drawn in a fixed tensor order.
 */
#pragma once

#include <QFile>
#include <QString>

#include <ggml.h>
#include <gguf.h>

#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorvik::test {

// A llama-architecture GGUF model with random weights and a real vocabulary (taken from one of
// llama.cpp's ggml-vocab-*.gguf files), written with ggml's own GGUF writer. Its answers are
// noise, but llama.cpp loads, tokenizes, decodes and samples it like any model.
struct RandomGgufModel {
    // Path of a vocabulary GGUF whose tokenizer.* keys are copied into the output; vocabulary()
    // builds such a path from a short name.
    QString vocabPath;
    // embedding / heads is written as the rope dimension count, e.g. 64 / 4 = 16, and integer
    // division drops any remainder. With a quantized weightType, every row length (embedding, and
    // feedForward for ffn_down) must be a whole number of the type's blocks, since ggml_row_size
    // and ggml_quantize_chunk work in whole blocks.
    int embedding = 64;
    int layers = 2;
    int heads = 4;
    int feedForward = 128;
    // The type of the weight matrices and the token embedding; norms stay F32.
    ggml_type weightType = GGML_TYPE_Q8_0;
    // Seeds the single generator that fills every weight matrix, so equal seeds give equal files.
    unsigned seed = 1;

    // Joins the compile-time ZORVIK_LLAMA_PREFIX with share/vocab/ggml-vocab-<name>.gguf; whether
    // the file exists is only found out when write opens it.
    static QString vocabulary(const char* name) {
        return QString(ZORVIK_LLAMA_PREFIX) + "/share/vocab/ggml-vocab-" + name + ".gguf";
    }

    void write(const QString& path) const {
        using GgufPtr = std::unique_ptr<gguf_context, decltype(&gguf_free)>;
        // The init parameters are no_alloc true and no context out-pointer, so only the key-value
        // metadata is read and no tensor data is loaded.
        GgufPtr vocab(
            gguf_init_from_file(QFile::encodeName(vocabPath).constData(), {true, nullptr}),
            &gguf_free);
        if (!vocab)
            throw std::runtime_error("cannot read " + vocabPath.toStdString());
        const int64_t tokensKey = gguf_find_key(vocab.get(), "tokenizer.ggml.tokens");
        // The length of the token array becomes the row count of token_embd.weight, giving one
        // embedding row per vocabulary token.
        const auto vocabSize = int64_t(gguf_get_arr_n(vocab.get(), tokensKey));

        GgufPtr out(gguf_init_empty(), &gguf_free);
        // Copies every key of the vocabulary file; the loop below then strips all but the
        // tokenizer.* ones.
        gguf_set_kv(out.get(), vocab.get());
        // Keep only the tokenizer (and its chat template) of the vocabulary file.
        for (int64_t i = gguf_get_n_kv(out.get()) - 1; i >= 0; --i) {
            // The loop runs from the last index down, so removing a key does not shift the indices
            // still to be visited.
            const std::string key = gguf_get_key(out.get(), i);
            // rfind from position 0 can only match at the start, so this is a prefix test:
            // general.name is removed and tokenizer.ggml.tokens is kept.
            if (key.rfind("tokenizer.", 0) != 0)
                gguf_remove_key(out.get(), key.c_str());
        }
        gguf_set_val_str(out.get(), "general.architecture", "llama");
        gguf_set_val_str(out.get(), "general.name", "random");
        gguf_set_val_u32(out.get(), "llama.context_length", 4096);
        gguf_set_val_u32(out.get(), "llama.embedding_length", uint32_t(embedding));
        gguf_set_val_u32(out.get(), "llama.block_count", uint32_t(layers));
        gguf_set_val_u32(out.get(), "llama.feed_forward_length", uint32_t(feedForward));
        gguf_set_val_u32(out.get(), "llama.attention.head_count", uint32_t(heads));
        gguf_set_val_u32(out.get(), "llama.attention.head_count_kv", uint32_t(heads));
        gguf_set_val_u32(out.get(), "llama.rope.dimension_count", uint32_t(embedding / heads));
        gguf_set_val_f32(out.get(), "llama.attention.layer_norm_rms_epsilon", 1e-5f);
        gguf_set_val_f32(out.get(), "llama.rope.freq_base", 10000.0f);

        // Describes a tensor before it exists, so the total context size can be summed before
        // anything is allocated.
        struct Shape {
            std::string name;
            int64_t columns; // ne[0]
            int64_t rows;    // ne[1]; 0 for a vector
        };
        // ggml's ne[0] is the row length, so token_embd has embedding columns and vocabSize rows.
        std::vector<Shape> shapes{{"token_embd.weight", embedding, vocabSize},
                                  {"output_norm.weight", embedding, 0}};
        for (int l = 0; l < layers; ++l) {
            const std::string blk = "blk." + std::to_string(l) + ".";
            shapes.push_back({blk + "attn_norm.weight", embedding, 0});
            for (const char* m : {"attn_q", "attn_k", "attn_v", "attn_output"})
                shapes.push_back({blk + m + ".weight", embedding, embedding});
            shapes.push_back({blk + "ffn_norm.weight", embedding, 0});
            shapes.push_back({blk + "ffn_gate.weight", embedding, feedForward});
            shapes.push_back({blk + "ffn_up.weight", embedding, feedForward});
            // ffn_down maps feedForward back to embedding, so its rows are feedForward long: 128
            // columns by 64 rows with the defaults.
            shapes.push_back({blk + "ffn_down.weight", feedForward, embedding});
        }

        // The context cannot grow later, so it is sized up front. Each tensor costs its header
        // overhead, its data (quantized rows, or F32 for a vector) and up to GGML_MEM_ALIGN of
        // padding. E.g. a Q8_0 row of 64 values is 2 blocks of 34 bytes, i.e. 68 bytes.
        size_t bytes = 0;
        for (const Shape& s : shapes)
            bytes += ggml_tensor_overhead() +
                     (s.rows ? ggml_row_size(weightType, s.columns) * size_t(s.rows)
                             : sizeof(float) * size_t(s.columns)) +
                     GGML_MEM_ALIGN;
        using GgmlPtr = std::unique_ptr<ggml_context, decltype(&ggml_free)>;
        // no_alloc is false, so ggml allocates the summed buffer and each new tensor's data lies
        // inside it; t->data is writable right after creation.
        GgmlPtr tensors(ggml_init({bytes, nullptr, false}), &ggml_free);

        // One generator serves all tensors in shape order, so adding, removing or reordering a
        // shape changes every weight drawn after it.
        std::mt19937 random(seed);
        std::vector<float> row;
        for (const Shape& s : shapes) {
            ggml_tensor* t = s.rows
                                 ? ggml_new_tensor_2d(tensors.get(), weightType, s.columns, s.rows)
                                 : ggml_new_tensor_1d(tensors.get(), GGML_TYPE_F32, s.columns);
            ggml_set_name(t, s.name.c_str());
            if (!s.rows) {
                // Vectors are the norm weights; all ones leave the normalized values unscaled.
                std::fill_n(static_cast<float*>(t->data), s.columns, 1.0f);
            } else {
                // Scaled so activations keep their size through the layers.
                std::uniform_real_distribution<float> weight(-1.0f, 1.0f);
                // For 64 columns the scale is 1.7 / 8 = 0.2125, so the weights fall in [-0.2125,
                // 0.2125).
                const float scale = 1.7f / std::sqrt(float(s.columns));
                row.resize(size_t(s.columns));
                const size_t rowBytes = ggml_row_size(weightType, s.columns);
                for (int64_t r = 0; r < s.rows; ++r) {
                    for (float& w : row)
                        w = weight(random) * scale;
                    // Each row is quantized on its own: start 0, one row of s.columns values,
                    // written at the row's byte offset, with no importance matrix.
                    ggml_quantize_chunk(weightType, row.data(),
                                        static_cast<char*>(t->data) + size_t(r) * rowBytes, 0, 1,
                                        s.columns, nullptr);
                }
            }
            // Registers the filled tensor with the output context under its name, in shape order.
            gguf_add_tensor(out.get(), t);
        }
        // only_meta is false, so the tensor data is written too; a failed write becomes an
        // exception naming the target path.
        if (!gguf_write_to_file(out.get(), QFile::encodeName(path).constData(), false))
            throw std::runtime_error("cannot write " + path.toStdString());
    }
};

} // namespace zorvik::test
