/*
 * Opens libllama once per process under std::call_once, keeping either the handle or the loader's
 * error text. load() turns a failed open into LlamaLibraryMissingException, and function() turns
 * it into a fatal error, as it does for a missing symbol. Both open first, so either may be called
 * first.
 */
#include "app/core/model_runtime/LlamaLibrary.h"

#include "app/core/model_runtime/LlamaLibraryMissingException.h"

#include <QtGlobal>

#include <dlfcn.h>

namespace zorvik {

LlamaLibrary& LlamaLibrary::shared() {
    static LlamaLibrary library("libllama.so.0");
    return library;
}

bool LlamaLibrary::open() {
    std::call_once(opened_, [this] {
        handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (!handle_)
            error_ = ::dlerror();
    });
    return handle_ != nullptr;
}

void LlamaLibrary::load() {
    if (!open())
        throw LlamaLibraryMissingException("The model runtime cannot start: " + error_);
}

void* LlamaLibrary::function(const char* name) {
    if (!open())
        qFatal("%s", error_.c_str());
    void* address = ::dlsym(handle_, name);
    if (!address)
        qFatal("%s: undefined symbol: %s", soname_, name);
    return address;
}

} // namespace zorvik
