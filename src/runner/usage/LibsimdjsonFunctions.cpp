// The one function of simdjson the session-log breakdown calls into the library for (the rest of
// its parser is inline, or reached through the implementation this returns), opened with the
// first breakdown (see LazyLibrary) rather than by the loader at exec.

#include "ground/library/LazyLibrary.h"

#include <simdjson.h>

namespace {

zorvik::LazyLibrary libsimdjson("libsimdjson.so.14");

} // namespace

namespace simdjson {

// Hidden, so that a program which links simdjson itself keeps the library's own.
__attribute__((visibility("hidden"))) internal::atomic_ptr<const implementation>&
get_active_implementation() {
    static const auto real = reinterpret_cast<decltype(&get_active_implementation)>(
        libsimdjson.function("_ZN8simdjson25get_active_implementationEv"));
    return real();
}

} // namespace simdjson
