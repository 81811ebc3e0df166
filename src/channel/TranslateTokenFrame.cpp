/*
 * Converts a token frame to and from its channel map, where the generation number is optional.
 */
#include "channel/TranslateTokenFrame.h"

#include "channel/ChannelArguments.h"
#include "channel/TranslateKeys.h"

namespace zorvik {

namespace Key = TranslateKeys;

QVariantMap TranslateTokenFrame::toMap() const {
    QVariantMap map{{Key::kToken, token}};
    // When gen is absent, the map holds only the token and no gen key at all.
    if (gen)
        map.insert(Key::kGen, *gen);
    return map;
}

TranslateTokenFrame TranslateTokenFrame::fromMap(const QVariant& arguments) {
    const ChannelArguments args(arguments);
    return {args.string(Key::kToken), args.optionalInteger(Key::kGen)};
}

} // namespace zorvik
