#include "channel/StandardCodec.h"

#include <cstddef>
#include <cstdint>

// Any byte string must decode to a value or an error; a decoded value must survive a round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    using zorvik::StandardCodec;
    if (const auto value = StandardCodec::decode(bytes)) {
        const QByteArray again = StandardCodec::encode(*value.value);
        if (!StandardCodec::decode(again))
            __builtin_trap();
    }
    if (const auto call = StandardCodec::decodeMethodCall(bytes))
        StandardCodec::encodeMethodCall(*call.value);
    if (const auto result = StandardCodec::decodeResult(bytes))
        StandardCodec::encodeResult(*result.value);
    return 0;
}
