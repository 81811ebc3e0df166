#pragma once

#include <stdexcept>

namespace zorvik {

// llama.cpp could not read the model file (not a model, or damaged).
class LlamaUnreadableModelException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zorvik
