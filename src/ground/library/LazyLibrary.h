#pragma once

#include <mutex>
#include <string>

namespace zorvik {

// A shared library opened on the first call into it rather than by the loader at exec, for a
// library only one tool or the first model needs: every library the loader maps at exec costs
// the first frame its mapping, relocations and load-time work.
class LazyLibrary {
public:
    explicit LazyLibrary(const char* soname) : soname_(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens the library on the first call, from any thread. Throws LibraryMissingException with
    // the loader's reason, on that call and on every later one, when it cannot be opened.
    void load();
    // The address of one of its functions, opening the library first; safe from any thread. A
    // library that cannot be opened, or a function it lacks, ends the process with the loader's
    // message, as the loader would have at exec. A caller that can live without the library
    // calls load() before any of them.
    void* function(const char* name);

private:
    bool open();

    const char* soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::string error_;
};

// Defines the C function `name`, declared by the library's header with that return type and
// those parameters, as a call through the library's own function of that name. Hidden, so that
// a program which links the library itself (the tests' model writer) keeps its own.
#define ZORVIK_LAZY_FUNCTION(library, result, name, parameters, arguments)                         \
    extern "C" __attribute__((visibility("hidden"))) result name parameters {                      \
        static const auto real = reinterpret_cast<decltype(&::name)>(library.function(#name));     \
        return real arguments;                                                                     \
    }

} // namespace zorvik
