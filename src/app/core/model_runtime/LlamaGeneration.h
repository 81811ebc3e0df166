#pragma once

#include <QString>

#include <atomic>
#include <functional>

namespace zorvik {

class LlamaLoadedModel;

// One answer of the model, decoded on the calling thread (the model worker).
class LlamaGeneration {
public:
    using PieceSink = std::function<void(const QString& piece)>;

    // Decodes the prompt in batches, then samples with the temperature and hands on each piece
    // of whole UTF-8 characters, until the end-of-generation token, the end of the context or
    // stop (checked between tokens and between prompt batches, and inside a decode). Throws
    // std::runtime_error, also for a prompt that does not fit the context.
    static void run(LlamaLoadedModel& model, const QString& prompt, double temperature,
                    const std::atomic<bool>& stop, const PieceSink& onPiece);
};

} // namespace zorvik
