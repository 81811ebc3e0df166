#pragma once

#include <QString>

namespace zorvik {

// One hwmon temperature input: which chip reported it (its driver name and hwmon device), the
// sensor's label (empty when the chip gives none) and the value in degrees Celsius.
struct TemperatureReading {
    QString driver;
    QString label;
    int device = 0;
    double celsius = 0;
};

} // namespace zorvik
