#pragma once

#include "app/common/keyboard/KeyboardEventsController.h"
#include "app/core/engine/EngineSingleton.h"

#include <QQmlEngine>

namespace zorvik {

// KeyboardEventsController as the engine-scoped QML singleton "KeyboardEvents" (a wrapper: the
// controller can be default-constructed, and Qt would build its own).
struct KeyboardEventsControllerQml {
    Q_GADGET
    QML_FOREIGN(zorvik::KeyboardEventsController)
    QML_NAMED_ELEMENT(KeyboardEvents)
    QML_SINGLETON
public:
    static KeyboardEventsController* create(QQmlEngine* qml, QJSEngine*) {
        return engineSingleton<KeyboardEventsController>(qml);
    }
};

} // namespace zorvik
