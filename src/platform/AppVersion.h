#pragma once

#include <QString>

namespace zorvik {

struct AppVersion {
    QString version;
    QString buildNumber;
};

} // namespace zorvik
