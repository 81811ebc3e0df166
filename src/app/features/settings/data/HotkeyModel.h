#pragma once

#include "app/features/settings/domain/Hotkey.h"

#include <QList>
#include <QVariant>

namespace zorvik {

// A Hotkey read strictly from the host's hot-key payload.
class HotkeyModel {
public:
    // Throws PayloadFormatException for a missing key or a value of another type.
    static Hotkey fromMap(const QVariantMap& map);
    // In the same order; an element that is not a map fails too.
    static QList<Hotkey> listFromChannel(const QVariantList& list);
};

} // namespace zorvik
