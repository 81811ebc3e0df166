#pragma once

#include <QString>

#include <vector>

struct llama_model;

namespace zorvik {

// Turns the whole prompt into the tokens of one user message in the model's chat template.
// Only the template's own markers are read as special tokens: the user's text is tokenized as
// plain text, so text that contains turn markers cannot open a turn of its own.
class LlamaPrompt {
public:
    // Throws std::runtime_error when the model's template is unknown to llama.cpp.
    static std::vector<int> tokenize(const llama_model* model, const QString& userText);
};

} // namespace zorvik
