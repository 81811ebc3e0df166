/*
 * Registers the settings feature's objects in the engine's service container. dependencies
 * registers factories for two chains, hot keys and agent visibility, each running from data source
 * through repository and use cases to controller. Each factory finds its inputs in the container
 * when it runs. registerLocalShortcuts builds the local-shortcut repository and controller at
 * once, keeps them permanently, and registers the controller under two types. The factories
 * capture the container by reference and the engine by pointer, so both must outlive every
 * factory.
 */
#include "app/features/settings/di/SettingsBinding.h"

#include "app/common/keyboard/SettingsShortcut.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/features/settings/data/AgentsVisibilityNativeDataSourceImpl.h"
#include "app/features/settings/data/AgentsVisibilityRepositoryImpl.h"
#include "app/features/settings/data/HotkeysNativeDataSourceImpl.h"
#include "app/features/settings/data/HotkeysRepositoryImpl.h"
#include "app/features/settings/data/LocalShortcutsRepositoryImpl.h"
#include "app/features/settings/presentation/AgentsVisibilityController.h"
#include "app/features/settings/presentation/LocalShortcutsController.h"
#include "app/features/settings/presentation/SettingsController.h"

#include <stdexcept>

namespace zorvik {
namespace {

// One template serves every use case whose constructor takes only the repository's shared pointer.
template <typename UseCase, typename Repository> void lazyUseCase(ServiceContainer& services) {
    services.lazyPut<UseCase>(
        [&services] { return std::make_shared<UseCase>(services.findShared<Repository>()); });
}

} // namespace

void SettingsBinding::dependencies(AppEngine& engine) {
    ServiceContainer& services = engine.services();
    // The engine is captured as a pointer, so each data-source factory can fetch the engine's
    // MenuChannelRouter when it is first built.
    AppEngine* owner = &engine;
    services.lazyPut<HotkeysNativeDataSource>([owner] {
        return std::make_shared<HotkeysNativeDataSourceImpl>(MenuChannelRouter::instance(*owner));
    });
    services.lazyPut<HotkeysRepository>([&services] {
        return std::make_shared<HotkeysRepositoryImpl>(
            services.findShared<HotkeysNativeDataSource>());
    });
    lazyUseCase<GetHotkeys, HotkeysRepository>(services);
    lazyUseCase<StartHotkeyRecording, HotkeysRepository>(services);
    lazyUseCase<CancelHotkeyRecording, HotkeysRepository>(services);
    lazyUseCase<SetHotkey, HotkeysRepository>(services);
    lazyUseCase<ResetHotkey, HotkeysRepository>(services);
    lazyUseCase<ResetAllHotkeys, HotkeysRepository>(services);
    // The controller receives all six hot-key use cases together in one UseCases aggregate.
    services.lazyPut<SettingsController>([&services] {
        return std::make_shared<SettingsController>(SettingsController::UseCases{
            services.find<GetHotkeys>(), services.find<StartHotkeyRecording>(),
            services.find<CancelHotkeyRecording>(), services.find<SetHotkey>(),
            services.find<ResetHotkey>(), services.find<ResetAllHotkeys>()});
    });

    services.lazyPut<AgentsVisibilityNativeDataSource>([owner] {
        return std::make_shared<AgentsVisibilityNativeDataSourceImpl>(
            MenuChannelRouter::instance(*owner));
    });
    services.lazyPut<AgentsVisibilityRepository>([&services] {
        return std::make_shared<AgentsVisibilityRepositoryImpl>(
            services.findShared<AgentsVisibilityNativeDataSource>());
    });
    lazyUseCase<GetAgentsVisibility, AgentsVisibilityRepository>(services);
    lazyUseCase<SetAgentVisibility, AgentsVisibilityRepository>(services);
    services.lazyPut<AgentsVisibilityController>([&services] {
        return std::make_shared<AgentsVisibilityController>(services.find<GetAgentsVisibility>(),
                                                            services.find<SetAgentVisibility>());
    });
}

void SettingsBinding::registerLocalShortcuts(AppEngine& engine) {
    ServiceContainer& services = engine.services();
    // A second call returns here, so the repository and controller are built and registered only
    // once.
    if (services.isRegistered<LocalShortcutsController>())
        return;
    KeyValueStore* preferences = engine.platform().preferences;
    // Without a preferences store there is nowhere to keep the shortcut, so this throws
    // logic_error before anything is registered.
    if (!preferences)
        throw std::logic_error("the engine has no preferences store");
    auto repository = std::make_shared<LocalShortcutsRepositoryImpl>(*preferences);
    // The same repository instance is registered under its interface and also handed straight to
    // the controller.
    services.putPermanent<LocalShortcutsRepository>(repository);
    putLocalShortcuts(services, std::make_shared<LocalShortcutsController>(
                                    repository, engine.platform().keyNames));
}

void SettingsBinding::putLocalShortcuts(ServiceContainer& services,
                                        std::shared_ptr<LocalShortcutsController> controller) {
    // The copy must come before the move: moving first would leave an empty pointer for the
    // SettingsShortcut entry. Both entries hold one object.
    services.putPermanent<SettingsShortcut>(controller);
    services.putPermanent(std::move(controller));
}

} // namespace zorvik
