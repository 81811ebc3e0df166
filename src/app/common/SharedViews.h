#pragma once

namespace zorvik {

class AppEngine;

// Gives the engine's QML what the shared views read: "toastService" (the engine's ToastService,
// drawn by ToastOverlay) and "appVersion" (version and buildNumber, shown by AppVersionLabel).
// Runs before the engine's root view is built.
class SharedViews {
public:
    static void install(AppEngine& engine);
};

} // namespace zorvik
