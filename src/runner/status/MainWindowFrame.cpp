#include "runner/status/MainWindowFrame.h"

#include <algorithm>
#include <cmath>

namespace zorvik {

QRect MainWindowFrame::on(const QRect& visibleArea) {
    const int width =
        int(std::lround(std::min(std::max(0.8 * visibleArea.width(), 900.0), 1400.0)));
    const int height =
        int(std::lround(std::min(std::max(0.85 * visibleArea.height(), 600.0), 900.0)));
    QRect frame(0, 0, std::min(width, visibleArea.width()), std::min(height, visibleArea.height()));
    frame.moveCenter(visibleArea.center());
    return frame;
}

} // namespace zorvik
