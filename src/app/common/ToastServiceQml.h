#pragma once

#include "app/common/ToastService.h"
#include "app/core/engine/EngineSingleton.h"

#include <QQmlEngine>

namespace zorvik {

// ToastService as the engine-scoped QML singleton "ToastService". A wrapper, because the service
// can be default-constructed and Qt would then build a new one instead of asking create().
struct ToastServiceQml {
    Q_GADGET
    QML_FOREIGN(zorvik::ToastService)
    QML_NAMED_ELEMENT(ToastService)
    QML_SINGLETON
public:
    static ToastService* create(QQmlEngine* qml, QJSEngine*) {
        return engineSingleton<ToastService>(qml);
    }
};

} // namespace zorvik
