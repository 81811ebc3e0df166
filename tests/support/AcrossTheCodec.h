#pragma once

#include "channel/StandardCodec.h"

#include <QVariant>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace zorvik::test {

// What the App reads of a map the host wrote, after the codec's bytes.
inline QVariant acrossTheCodec(const QVariantMap& map) {
    const Decoded<QVariant> decoded = StandardCodec::decode(StandardCodec::encode(map));
    EXPECT_TRUE(decoded);
    return decoded.value.value_or(QVariant());
}

} // namespace zorvik::test
