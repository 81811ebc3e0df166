/*
 * Carries a hot key's id between the struct and its "shortcutUsed" channel map.
 */
#include "channel/ShortcutUsed.h"

#include "channel/ChannelArguments.h"
#include "channel/TelemetryKeys.h"

#include <limits>

namespace zorvik {

QVariantMap ShortcutUsed::toMap() const {
    QVariantMap map;
    // With no id the map stays empty; the int is widened to qint64 for the channel.
    if (id)
        map.insert(TelemetryKeys::kId, qint64(*id));
    return map;
}

ShortcutUsed ShortcutUsed::fromMap(const QVariant& arguments) {
    const std::optional<qint64> value =
        ChannelArguments(arguments).optionalInteger(TelemetryKeys::kId);
    // An id such as 3000000000 fits qint64 but not int, so it reads as none rather than wrapping.
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return {};
    return {int(*value)};
}

} // namespace zorvik
