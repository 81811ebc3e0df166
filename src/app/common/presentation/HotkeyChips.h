#pragma once

#include <QString>
#include <QStringList>

namespace zorvik {

// A combination's display text as key caps.
class HotkeyChips {
public:
    // Each leading ⌘ ⇧ ⌥ ⌃ is a cap of its own; the rest of the text is the last cap.
    static QStringList splitDisplay(const QString& display);
    // Cap widths of the settings drawer.
    static int drawerCapWidth(const QString& label);
    // Cap widths of the shortcuts overlay.
    static int overlayCapWidth(const QString& label);
};

} // namespace zorvik
