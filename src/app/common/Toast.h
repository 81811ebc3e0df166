#pragma once

#include <QColor>
#include <QString>

namespace zorvik {

// One toast as the overlay draws it. The serial tells a toast from the ones that replaced it.
struct Toast {
    int serial = 0;
    QString message;
    QColor background;
    int durationMs = 0;
    bool showAtTop = false;
};

} // namespace zorvik
