#include "app/common/AppVersionInfo.h"

#include "app/core/engine/EngineSingleton.h"

namespace zorvik {

AppVersionInfo* AppVersionInfo::create(QQmlEngine* qml, QJSEngine*) {
    return engineSingleton<AppVersionInfo>(qml);
}

QString AppVersionInfo::label() const {
    if (version_.version.isEmpty())
        return {};
    return QStringLiteral("v%1 (%2)").arg(version_.version, version_.buildNumber);
}

} // namespace zorvik
