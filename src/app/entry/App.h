#pragma once

#include "app/AppExport.h"
#include "app/core/engine/AppEngine.h"

#include <QString>
#include <QStringList>

#include <memory>

class QQuickWindow;

namespace zorvik {

// The App as the host sees it, and the one header of the App the host includes: engines, each
// started by the name of its entry point ("main", "translateMain", "clipboardMain").
class ZORVIK_APP_EXPORT App {
public:
    static QStringList entryPointNames();

    // A new engine that draws into the window (owned by the host) and reaches the machine only
    // through the platform services.
    static std::unique_ptr<AppEngine> createEngine(QQuickWindow* window,
                                                   const PlatformServices& platform);

    // Runs the named entry point on the engine. False when the App has no entry point of that
    // name or it failed at once; a failure of its later steps comes as AppEngine::startFailed,
    // its success as AppEngine::rootViewReady.
    static bool run(const QString& entryPoint, AppEngine& engine);
};

} // namespace zorvik
