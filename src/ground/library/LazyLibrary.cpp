#include "ground/library/LazyLibrary.h"

#include <QtGlobal>

#include <dlfcn.h>

namespace zorvik {

void* LazyLibrary::function(const char* name) {
    std::call_once(opened_, [this] {
        handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (!handle_)
            error_ = ::dlerror();
    });
    if (!handle_)
        qFatal("%s: cannot open shared object file: %s", soname_, error_.c_str());
    void* address = ::dlsym(handle_, name);
    if (!address)
        qFatal("%s: undefined symbol: %s", soname_, name);
    return address;
}

} // namespace zorvik
