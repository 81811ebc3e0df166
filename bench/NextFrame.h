#pragma once

#include "support/FutureWait.h"

#include <QObject>
#include <QQuickWindow>

namespace zorvik {

// Asks the window for a frame and waits until it has been swapped; false when none came.
inline bool nextFrame(QQuickWindow& window, int timeoutMs = 10000) {
    bool swapped = false;
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [&] { swapped = true; },
        Qt::SingleShotConnection);
    window.update();
    return test::waitUntil([&] { return swapped; }, timeoutMs);
}

} // namespace zorvik
