#pragma once

#include <QColor>

namespace zorvik {

// The colours of a gauge's progress: green, yellow, red by how full it is.
class GaugeColors {
public:
    static QColor green() { return QColor(48, 209, 88); }
    static QColor yellow() { return QColor(255, 214, 10); }
    static QColor red() { return QColor(255, 69, 58); }

    // Green below 0.6, yellow below 0.8, else red.
    static QColor forFraction(double progress);
    // Green below 0.7, yellow below 0.9, else red (progress = degrees ÷ 100).
    static QColor forTemperature(double progress);
};

} // namespace zorvik
