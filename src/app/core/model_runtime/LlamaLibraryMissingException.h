#pragma once

#include <stdexcept>

namespace zorvik {

// The llama.cpp library cannot be opened: the model runtime has nothing to run a model with.
class LlamaLibraryMissingException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zorvik
