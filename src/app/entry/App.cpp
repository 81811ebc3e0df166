#include "app/entry/App.h"

#include "app/entry/EntryPoints.h"

namespace zorvik {

QStringList App::entryPointNames() {
    return EntryPoints::names();
}

std::unique_ptr<AppEngine> App::createEngine(QQuickWindow* window,
                                             const PlatformServices& platform) {
    return std::make_unique<AppEngine>(window, platform);
}

bool App::run(const QString& entryPoint, AppEngine& engine) {
    const EntryPoints::EntryPoint run = EntryPoints::find(entryPoint);
    if (!run) {
        engine.reportStartFailure("the App has no entry point " + entryPoint);
        return false;
    }
    try {
        run(engine);
    } catch (const std::exception& e) {
        engine.reportStartFailure(entryPoint + " failed to start: " + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

} // namespace zorvik
