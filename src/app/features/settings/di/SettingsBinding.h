#pragma once

#include <memory>

namespace zorvik {

class AppEngine;
class LocalShortcutsController;
class ServiceContainer;

// Registers the settings' objects in the engine's container.
class SettingsBinding {
public:
    // Each lazily: the hot-key rows and the agent switches, with their data sources,
    // repositories and use cases. The settings drawer runs it on its first opening.
    static void dependencies(AppEngine& engine);
    // The in-app settings shortcut, permanently, at the main engine's start.
    static void registerLocalShortcuts(AppEngine& engine);
    // The controller both as itself and as the shortcut the other screens read.
    static void putLocalShortcuts(ServiceContainer& services,
                                  std::shared_ptr<LocalShortcutsController> controller);
};

} // namespace zorvik
