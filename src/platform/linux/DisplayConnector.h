#pragma once

#include <QStringView>

namespace zorvik {

// Names of display connectors as the kernel and XRandR give them ("eDP-1", "HDMI-A-1", "DP-2").
class DisplayConnector {
public:
    // A laptop's or tablet's own panel: embedded DisplayPort, LVDS or MIPI DSI.
    static bool isBuiltIn(QStringView name) {
        for (const char* prefix : {"eDP", "LVDS", "DSI"})
            if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
                return true;
        return false;
    }
};

} // namespace zorvik
