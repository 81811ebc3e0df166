/*
 * Prepares the settings drawer on each opening. It registers or reloads its controllers, loads the
 * privacy setting when one is registered and announces when that setting appears or disappears.
 */
#include "app/shell/SettingsDrawerOpening.h"

#include "app/common/PrivacySetting.h"
#include "app/core/engine/AppEngine.h"
#include "app/core/engine/EngineSingleton.h"
#include "app/features/settings/di/SettingsBinding.h"
#include "app/features/settings/presentation/AgentsVisibilityController.h"
#include "app/features/settings/presentation/SettingsController.h"
#include "ground/logging/LogCategories.h"

namespace zorvik {

SettingsDrawerOpening::SettingsDrawerOpening(AppEngine& engine) : engine_(engine) {}

SettingsDrawerOpening* SettingsDrawerOpening::create(QQmlEngine* qml, QJSEngine*) {
    return engineSingleton<SettingsDrawerOpening>(qml);
}

void SettingsDrawerOpening::prepare() {
    // A failure is logged and swallowed, so the privacy check still runs and the opening goes on.
    try {
        registerOrReload();
    } catch (const std::exception& error) {
        qCWarning(lcSettings).noquote() << "[Settings] the drawer could not open:" << error.what();
    }
    PrivacySetting* privacy = engine_.services().tryFind<PrivacySetting>();
    if (privacy)
        privacy->load();
    // hasPrivacyChanged is emitted only when presence actually changes, not on every opening.
    if (hasPrivacy_ != (privacy != nullptr)) {
        hasPrivacy_ = privacy != nullptr;
        emit hasPrivacyChanged();
    }
}

void SettingsDrawerOpening::registerOrReload() {
    ServiceContainer& services = engine_.services();
    // The first opening registers the binding, and the finds below then build the controllers.
    // Later openings only reload them.
    const bool laterOpening = services.isRegistered<SettingsController>();
    if (!laterOpening)
        SettingsBinding::dependencies(engine_);
    SettingsController& settings = services.find<SettingsController>();
    AgentsVisibilityController& agents = services.find<AgentsVisibilityController>();
    if (laterOpening) {
        settings.reload();
        agents.reload();
    }
}

} // namespace zorvik
