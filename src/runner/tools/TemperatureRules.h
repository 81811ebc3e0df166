#pragma once

#include "runner/tools/TemperatureReading.h"

#include <QList>

#include <optional>

namespace zorvik {

// Which hwmon sensors stand for the processor's temperature, and how their readings become one
// value: per chip the first label of its preference list that has a sane reading; the mean of
// the processor chips, or, when none of them reported, of the last-resort thermal zones.
class TemperatureRules {
public:
    // Readings at or below 1 °C or at or above 125 °C are sensor faults.
    static constexpr double kMinimumCelsius = 1;
    static constexpr double kMaximumCelsius = 125;

    static bool knowsDriver(const QString& driver);
    static bool wantsLabel(const QString& driver, const QString& label);
    static std::optional<double> socTemperature(const QList<TemperatureReading>& readings);
};

} // namespace zorvik
