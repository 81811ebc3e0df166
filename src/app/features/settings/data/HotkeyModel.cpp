/*
 * Builds Hotkey values from the host's hot-key rows. HotkeyRow parses each map, and its id, key
 * code and modifiers are narrowed to int; listFromChannel keeps the list's order.
 */
#include "app/features/settings/data/HotkeyModel.h"

#include "channel/HotkeyRow.h"
#include "channel/StrictChannelArguments.h"

namespace zorvik {

Hotkey HotkeyModel::fromMap(const QVariantMap& map) {
    const HotkeyRow row = HotkeyRow::fromMap(map);
    return {int(row.id), int(row.keyCode), int(row.modifiers), row.display, row.isDefault};
}

QList<Hotkey> HotkeyModel::listFromChannel(const QVariantList& list) {
    QList<Hotkey> hotkeys;
    for (const QVariantMap& element :
         StrictChannelArguments::maps(list, QStringLiteral("HotkeyModel")))
        hotkeys.append(fromMap(element));
    return hotkeys;
}

} // namespace zorvik
