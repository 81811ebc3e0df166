#include "ground/library/LazyLibrary.h"

#include "ground/library/LibraryMissingException.h"

#include <QtGlobal>

#include <dlfcn.h>

namespace zorvik {

bool LazyLibrary::open() {
    std::call_once(opened_, [this] {
        handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (!handle_)
            error_ = ::dlerror();
    });
    return handle_ != nullptr;
}

void LazyLibrary::load() {
    if (!open())
        throw LibraryMissingException(error_);
}

void* LazyLibrary::function(const char* name) {
    if (!open())
        qFatal("%s", error_.c_str());
    void* address = ::dlsym(handle_, name);
    if (!address)
        qFatal("%s: undefined symbol: %s", soname_, name);
    return address;
}

} // namespace zorvik
