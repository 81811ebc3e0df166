#pragma once

#include "channel/Decoded.h"
#include "channel/MethodCall.h"
#include "channel/MethodResult.h"

#include <QByteArray>
#include <QVariant>

namespace zorvik {

// Encodes channel values (null, bool, 64-bit int, double, string, bytes, list, string-keyed map)
// to bytes and back. Decoding never trusts its input: any malformed byte string is rejected.
class StandardCodec {
public:
    static constexpr int kMaxDepth = 64;

    // Throws std::invalid_argument for a value of a type the channel cannot carry.
    static QByteArray encode(const QVariant& value);
    static Decoded<QVariant> decode(const QByteArray& bytes);

    static QByteArray encodeMethodCall(const MethodCall& call);
    static Decoded<MethodCall> decodeMethodCall(const QByteArray& bytes);

    static QByteArray encodeResult(const MethodResult& result);
    static Decoded<MethodResult> decodeResult(const QByteArray& bytes);
};

} // namespace zorvik
