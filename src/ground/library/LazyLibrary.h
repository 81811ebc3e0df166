#pragma once

#include <mutex>
#include <string>

namespace zorvik {

// A shared library opened on the first call into it rather than by the loader at exec, for a
// library that only one tool or one command needs: every library the loader maps at exec costs
// the first frame its mapping, relocations and load-time work. A library that cannot be opened, or
// that lacks a function, ends the process with the loader's message, as the loader would have.
class LazyLibrary {
public:
    explicit LazyLibrary(const char* soname) : soname_(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The address of a function of the library; safe from any thread.
    void* function(const char* name);

private:
    const char* soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::string error_;
};

// Defines the C function `name`, declared by the library's header with that return type and
// those parameters, as a call through the library's own function of that name.
#define ZORVIK_LAZY_FUNCTION(library, result, name, parameters, arguments)                         \
    extern "C" result name parameters {                                                            \
        static const auto real = reinterpret_cast<decltype(&::name)>(library.function(#name));     \
        return real arguments;                                                                     \
    }

} // namespace zorvik
