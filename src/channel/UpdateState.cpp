/*
 * Encodes the found update's version for the channel and reads it back. A map, a null argument and
 * anything else are handled differently.
 */
#include "channel/UpdateState.h"

#include "channel/ChannelArguments.h"

namespace zorvik {

QVariantMap UpdateState::toMap() const {
    return {{kVersionKey, version ? QVariant(*version) : QVariant()}};
}

std::optional<UpdateState> UpdateState::fromMap(const QVariant& arguments) {
    const ChannelArguments args(arguments);
    if (args.isMap())
        return UpdateState{args.optionalString(kVersionKey)};
    // Checked only after the map case, a null argument clears the version instead of being
    // rejected.
    if (arguments.isNull())
        return UpdateState{};
    return std::nullopt;
}

} // namespace zorvik
