/*
 * Converts the end-of-generation frame to and from its map, where gen is the only key.
 */
#include "channel/TranslateDoneFrame.h"

#include "channel/ChannelArguments.h"
#include "channel/TranslateKeys.h"

namespace zorvik {

namespace Key = TranslateKeys;

QVariantMap TranslateDoneFrame::toMap() const {
    QVariantMap map;
    // With no gen the map is empty.
    if (gen)
        map.insert(Key::kGen, *gen);
    return map;
}

TranslateDoneFrame TranslateDoneFrame::fromMap(const QVariant& arguments) {
    return {ChannelArguments(arguments).optionalInteger(Key::kGen)};
}

} // namespace zorvik
