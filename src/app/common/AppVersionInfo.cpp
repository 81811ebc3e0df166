#include "app/common/AppVersionInfo.h"

#include "app/core/engine/EngineSingleton.h"

namespace zorvik {

AppVersionInfo* AppVersionInfo::create(QQmlEngine* qml, QJSEngine*) {
    return engineSingleton<AppVersionInfo>(qml);
}

} // namespace zorvik
