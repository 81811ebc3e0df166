#include "runner/tools/SocTemperatureReader.h"

#include "runner/tools/ProcFile.h"
#include "runner/tools/TemperatureRules.h"

#include <QDir>
#include <QFile>

namespace zorvik {
namespace {

QString readTrimmed(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace

SocTemperatureReader::SocTemperatureReader(const QString& sysRoot) {
    const QDir hwmon(sysRoot + QStringLiteral("/class/hwmon"));
    const QStringList devices =
        hwmon.entryList({QStringLiteral("hwmon*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& deviceName : devices) {
        const QDir device(hwmon.filePath(deviceName));
        const QString driver = readTrimmed(device.filePath(QStringLiteral("name")));
        if (!TemperatureRules::knowsDriver(driver))
            continue;
        const int deviceNumber = deviceName.mid(5).toInt();
        const QStringList temps =
            device.entryList({QStringLiteral("temp*_input")}, QDir::Files, QDir::Name);
        for (const QString& input : temps) {
            const QString stem = input.chopped(6); // "temp1_input" -> "temp1"
            const QString label = readTrimmed(device.filePath(stem + QStringLiteral("_label")));
            if (!TemperatureRules::wantsLabel(driver, label))
                continue;
            inputs_.append(
                {{driver, label, deviceNumber, 0}, QFile::encodeName(device.filePath(input))});
        }
    }
}

QList<TemperatureReading> SocTemperatureReader::readings() const {
    QList<TemperatureReading> result;
    for (const Input& input : inputs_) {
        const std::optional<qint64> milli = ProcFile::readInteger(input.path.constData());
        if (!milli)
            continue;
        TemperatureReading reading = input.sensor;
        reading.celsius = double(*milli) / 1000.0;
        result.append(reading);
    }
    return result;
}

} // namespace zorvik
