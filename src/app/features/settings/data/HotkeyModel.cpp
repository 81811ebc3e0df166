#include "app/features/settings/data/HotkeyModel.h"

#include "app/core/channels/PayloadReader.h"
#include "channel/PayloadFormatException.h"
#include "channel/StrictChannelArguments.h"

namespace zorvik {

Hotkey HotkeyModel::fromMap(const QVariantMap& map) {
    const PayloadReader read(QStringLiteral("HotkeyModel"), map);
    Hotkey hotkey;
    hotkey.id = int(read.integer(QStringLiteral("id")));
    hotkey.keyCode = int(read.integer(QStringLiteral("keyCode")));
    hotkey.modifiers = int(read.integer(QStringLiteral("modifiers")));
    hotkey.display = read.string(QStringLiteral("display"));
    hotkey.isDefault = read.boolean(QStringLiteral("isDefault"));
    return hotkey;
}

QList<Hotkey> HotkeyModel::listFromChannel(const QVariantList& list) {
    QList<Hotkey> hotkeys;
    for (const QVariant& element : list) {
        if (element.typeId() != QMetaType::QVariantMap)
            throw PayloadFormatException(
                QStringLiteral("HotkeyModel: se esperaba Map en la lista, se recibió %1")
                    .arg(StrictChannelArguments::typeName(element)));
        hotkeys.append(fromMap(element.toMap()));
    }
    return hotkeys;
}

} // namespace zorvik
