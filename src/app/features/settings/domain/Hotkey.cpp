/*
 * Finds a hot key's label by mapping its int id to a HotkeyId and scanning the table's rows. An id
 * with no match falls back to "Hotkey <id>"; for example, id 42 with no row gives "Hotkey 42".
 */
#include "app/features/settings/domain/Hotkey.h"

#include "channel/hotkeys/HotkeyTable.h"

namespace zorvik {

QString Hotkey::label() const {
    if (const std::optional<HotkeyId> known = HotkeyTable::idFromInt(id)) {
        for (const HotkeyTable::Row& row : HotkeyTable::rows()) {
            if (row.id == *known)
                return QString::fromUtf8(row.appLabel);
        }
    }
    return QStringLiteral("Hotkey %1").arg(id);
}

} // namespace zorvik
