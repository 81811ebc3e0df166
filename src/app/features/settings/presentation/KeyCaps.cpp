#include "app/features/settings/presentation/KeyCaps.h"

#include "app/features/settings/presentation/HotkeyChips.h"
#include "app/features/shortcuts_overlay/presentation/ShortcutsContent.h"

namespace zorvik {

QStringList KeyCaps::splitDisplay(const QString& display) const {
    return HotkeyChips::splitDisplay(display);
}

int KeyCaps::drawerWidth(const QString& label) const {
    return HotkeyChips::capWidth(label);
}

int KeyCaps::overlayWidth(const QString& label) const {
    return ShortcutsContent::capWidth(label);
}

} // namespace zorvik
