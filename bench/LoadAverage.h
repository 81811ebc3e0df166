#pragma once

#include <QFile>

#include <string>

namespace zorvik {

// The first three figures of /proc/loadavg: the figures of a loaded machine are not comparable.
inline std::string loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "unknown";
    return file.readLine().split(' ').mid(0, 3).join(' ').toStdString();
}

} // namespace zorvik
