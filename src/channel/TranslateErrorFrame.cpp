/*
 * Converts a translation error frame to and from its map; the message key is always written, gen
 * only when it is known.
 */
#include "channel/TranslateErrorFrame.h"

#include "channel/ChannelArguments.h"
#include "channel/TranslateKeys.h"

namespace zorvik {

namespace Key = TranslateKeys;

QVariantMap TranslateErrorFrame::toMap() const {
    QVariantMap map{{Key::kMessage, message}};
    if (gen)
        map.insert(Key::kGen, *gen);
    return map;
}

TranslateErrorFrame TranslateErrorFrame::fromMap(const QVariant& arguments) {
    const ChannelArguments args(arguments);
    // The braced values follow the struct's member order, message first, then gen.
    return {args.string(Key::kMessage, QString::fromLatin1(kFailedMessage)),
            args.optionalInteger(Key::kGen)};
}

} // namespace zorvik
