/*
 * Exposes the key-cap splitting and widths of HotkeyChips to QML as a singleton, each method
 * forwarding unchanged.
 */
#include "app/common/presentation/KeyCaps.h"

#include "app/common/presentation/HotkeyChips.h"

namespace zorvik {

QStringList KeyCaps::splitDisplay(const QString& display) const {
    return HotkeyChips::splitDisplay(display);
}

int KeyCaps::drawerWidth(const QString& label) const {
    return HotkeyChips::drawerCapWidth(label);
}

int KeyCaps::overlayWidth(const QString& label) const {
    return HotkeyChips::overlayCapWidth(label);
}

} // namespace zorvik
