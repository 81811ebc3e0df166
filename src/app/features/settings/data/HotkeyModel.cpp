#include "app/features/settings/data/HotkeyModel.h"

#include "channel/StrictChannelArguments.h"

namespace zorvik {

Hotkey HotkeyModel::fromMap(const QVariantMap& map) {
    const StrictChannelArguments read(QStringLiteral("HotkeyModel"), map,
                                      StrictChannelArguments::Refusal::NamesTypeAndValue);
    Hotkey hotkey;
    hotkey.id = int(read.requiredInteger(QStringLiteral("id")));
    hotkey.keyCode = int(read.requiredInteger(QStringLiteral("keyCode")));
    hotkey.modifiers = int(read.requiredInteger(QStringLiteral("modifiers")));
    hotkey.display = read.requiredString(QStringLiteral("display"));
    hotkey.isDefault = read.requiredBoolean(QStringLiteral("isDefault"));
    return hotkey;
}

QList<Hotkey> HotkeyModel::listFromChannel(const QVariantList& list) {
    QList<Hotkey> hotkeys;
    for (const QVariantMap& element :
         StrictChannelArguments::maps(list, QStringLiteral("HotkeyModel")))
        hotkeys.append(fromMap(element));
    return hotkeys;
}

} // namespace zorvik
