#pragma once

#include <stdexcept>

namespace zorvik {

// A shared library opened on first use cannot be opened; the message is the loader's reason.
class LibraryMissingException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zorvik
