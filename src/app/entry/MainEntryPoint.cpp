#include "app/entry/MainEntryPoint.h"

#include "app/core/engine/AppEngine.h"
#include "app/entry/MainChannelHandlers.h"

namespace zorvik {

// The main notes window. The order matters: the router's handlers exist before the first view.
void MainEntryPoint::run(AppEngine& engine) {
    MainChannelHandlers::registerOpenSettings(engine);
    MainChannelHandlers::registerTelemetry(engine);
    engine.runRootView(QStringLiteral("features/home/presentation/MainApp.qml"));
}

} // namespace zorvik
