/*
 * Picks green, yellow or red for a gauge's progress by two ascending thresholds, with a higher
 * pair used for temperature than for plain fractions.
 */
#include "runner/menu/GaugeColors.h"

namespace zorvik {
namespace {

// A value on a boundary takes the upper colour (exactly 0.6 in forFraction is yellow). A NaN fails
// both tests and comes out red.
QColor byThresholds(double progress, double yellowFrom, double redFrom) {
    if (progress < yellowFrom)
        return GaugeColors::green();
    if (progress < redFrom)
        return GaugeColors::yellow();
    return GaugeColors::red();
}

} // namespace

QColor GaugeColors::forFraction(double progress) {
    return byThresholds(progress, 0.6, 0.8);
}

QColor GaugeColors::forTemperature(double progress) {
    return byThresholds(progress, 0.7, 0.9);
}

} // namespace zorvik
