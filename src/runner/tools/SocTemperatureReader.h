#pragma once

#include "runner/tools/TemperatureReading.h"

#include <QList>
#include <QString>

namespace zorvik {

// The processor's temperature inputs in sysfs (class/hwmon), found once at creation: only the
// inputs of chips that the temperature rules know are kept, so a reading costs one small file
// read per input.
class SocTemperatureReader {
public:
    explicit SocTemperatureReader(const QString& sysRoot);

    QList<TemperatureReading> readings() const;

private:
    struct Input {
        TemperatureReading sensor;
        QByteArray path;
    };

    QList<Input> inputs_;
};

} // namespace zorvik
