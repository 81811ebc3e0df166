#pragma once

#include <mutex>
#include <string>

namespace zorvik {

// libllama, with the ggml libraries and the OpenMP runtime it brings, opened when the first
// model is loaded rather than by the loader at exec: they are a good part of the relocations
// and objects the process would otherwise take on before its first frame, and only a model
// needs them. The App calls llama.cpp's functions by their own names (LlamaFunctions.cpp).
class LlamaLibrary {
public:
    explicit LlamaLibrary(const char* soname) : soname_(soname) {}
    LlamaLibrary(const LlamaLibrary&) = delete;
    LlamaLibrary& operator=(const LlamaLibrary&) = delete;

    // "libllama.so.0", the one the App's calls go to.
    static LlamaLibrary& shared();

    // Opens the library on the first call, from any thread. Throws LlamaLibraryMissingException
    // with the loader's reason, on that call and on every later one, when it cannot be opened.
    void load();
    // The address of one of its functions, opening the library first. A library that cannot be
    // opened, or a function it lacks, ends the process with the loader's message, as the loader
    // would have at exec: the model runtime calls load() before any of them.
    void* function(const char* name);

private:
    bool open();

    const char* soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::string error_;
};

// Defines llama.cpp's C function `name`, declared by its header with that return type and those
// parameters, as a call through the shared library's own function of that name. Hidden, so
// that a program which links libllama itself (the tests' model writer) keeps its own.
#define ZORVIK_LLAMA_FUNCTION(result, name, parameters, arguments)                                 \
    extern "C" __attribute__((visibility("hidden"))) result name parameters {                      \
        static const auto real =                                                                   \
            reinterpret_cast<decltype(&::name)>(::zorvik::LlamaLibrary::shared().function(#name)); \
        return real arguments;                                                                     \
    }

} // namespace zorvik
