/*
 * Builds the tokens for one user message. It applies the model's chat template to a placeholder
 * message, splits the result at the placeholder, and tokenizes the template text around it with
 * special tokens parsed. The user's text goes in without that parsing, so markup typed by the user
 * stays plain text. Only the first part adds the vocabulary's leading special tokens.
 */
#include "app/core/model_runtime/LlamaPrompt.h"

#include <llama.h>

#include <climits>
#include <stdexcept>
#include <string>

namespace zorvik {

namespace {

// Stands in for the user's text while the template is applied; no template alters it.
constexpr const char* kPlaceholder = "\x1F"
                                     "zorvik-user-text"
                                     "\x1F";

std::string applyTemplate(const llama_model* model) {
    // The GGUF's own template; llama.cpp falls back to ChatML for a model without one.
    const char* tmpl = llama_model_chat_template(model, nullptr);
    const llama_chat_message message{"user", kPlaceholder};
    std::string formatted(256, '\0');
    int32_t size = llama_chat_apply_template(tmpl, &message, 1, true, formatted.data(),
                                             int32_t(formatted.size()));
    // The result is the full length needed, so a prompt longer than 256 bytes is formatted again
    // into a buffer of exactly that size.
    if (size > int32_t(formatted.size())) {
        formatted.resize(size_t(size));
        size = llama_chat_apply_template(tmpl, &message, 1, true, formatted.data(), size);
    }
    // A negative result means llama.cpp cannot apply this template.
    if (size < 0)
        throw std::runtime_error("The model's chat template is not supported");
    formatted.resize(size_t(size));
    return formatted;
}

void append(std::vector<int>& tokens, const llama_vocab* vocab, const std::string& text,
            bool addSpecial, bool parseSpecial) {
    // Empty text that adds no special tokens would add nothing, so tokenizing it is skipped.
    if (text.empty() && !addSpecial)
        return;
    const size_t start = tokens.size();
    auto tokenizeInto = [&](size_t room) {
        tokens.resize(start + room);
        return llama_tokenize(vocab, text.data(), int32_t(text.size()), tokens.data() + start,
                              int32_t(room), addSpecial, parseSpecial);
    };
    // Usually no more tokens than bytes; a negative count is the room it needs.
    int32_t count = tokenizeInto(text.size() + 4);
    // INT32_MIN reports a result too large for int32_t; there is no room size to retry with, so it
    // falls through to the error.
    if (count < 0 && count != INT32_MIN)
        count = tokenizeInto(size_t(-count));
    if (count < 0)
        throw std::runtime_error("The prompt could not be tokenized");
    tokens.resize(start + size_t(count));
}

} // namespace

std::vector<int> LlamaPrompt::tokenize(const llama_model* model, const QString& userText) {
    const std::string formatted = applyTemplate(model);
    const size_t at = formatted.find(kPlaceholder);
    if (at == std::string::npos)
        throw std::runtime_error("The model's chat template dropped the message");
    const llama_vocab* vocab = llama_model_get_vocab(model);
    std::vector<int> tokens;
    // Only this first part may add special tokens such as a beginning-of-sequence token, so they
    // appear once at the start.
    append(tokens, vocab, formatted.substr(0, at), true, true);
    append(tokens, vocab, userText.toStdString(), false, false);
    // The tail resumes just past the placeholder; it holds, for example, the template's opening of
    // the assistant's turn.
    append(tokens, vocab, formatted.substr(at + std::char_traits<char>::length(kPlaceholder)),
           false, true);
    return tokens;
}

} // namespace zorvik
