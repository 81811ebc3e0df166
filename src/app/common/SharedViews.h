#pragma once

namespace zorvik {

class AppEngine;

// Registers what the shared views read through their engine-scoped singletons: the engine's
// ToastService (drawn by ToastOverlay) and its AppVersionInfo (shown by AppVersionLabel).
// Runs before the engine's root view is built.
class SharedViews {
public:
    static void install(AppEngine& engine);
};

} // namespace zorvik
