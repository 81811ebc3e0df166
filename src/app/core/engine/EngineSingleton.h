#pragma once

#include "app/core/di/ServiceContainer.h"
#include "app/core/engine/AppEngine.h"
#include "ground/logging/LogCategories.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <typeinfo>

namespace zorvik {

// The object behind an engine-scoped QML singleton: the one registered in the service container
// of the engine that asks, so two engines reach two objects through one QML type. The container
// owns it; QML never deletes it. A type usable from QML declares
//
//     QML_ELEMENT
//     QML_SINGLETON
//     static Foo* create(QQmlEngine* qml, QJSEngine*) { return engineSingleton<Foo>(qml); }
//
// and its binding registers it before the engine's root view is built. Qt 6.4 builds a
// default-constructible singleton itself and never calls create: such a type is exposed through a
// foreign wrapper instead (see ToastServiceQml).
template <typename T> T* engineSingleton(QQmlEngine* qml) {
    AppEngine* engine = AppEngine::of(qml);
    T* object = engine ? engine->services().template tryFind<T>() : nullptr;
    if (!object) {
        qCWarning(lcEngine).noquote()
            << "[Engine] no" << typeid(T).name() << "registered for this engine";
        return nullptr;
    }
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

} // namespace zorvik
