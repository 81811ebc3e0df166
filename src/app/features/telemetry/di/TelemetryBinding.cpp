#include "app/features/telemetry/di/TelemetryBinding.h"

#include "app/core/di/ServiceContainer.h"
#include "app/core/engine/AppEngine.h"
#include "app/features/telemetry/data/PrefsTelemetryStore.h"
#include "app/features/telemetry/data/SupabaseTelemetryApi.h"
#include "app/features/telemetry/domain/TelemetryService.h"
#include "app/features/telemetry/presentation/TelemetrySettingsController.h"
#include "platform/AppDirectories.h"

#include <QSysInfo>

#include <stdexcept>

namespace zorvik {
namespace {

// The backend's address is a build setting; a build without one sends nothing.
QUrl configuredBaseUrl() {
    return QUrl(QStringLiteral(ZORVIK_TELEMETRY_URL));
}

} // namespace

void TelemetryBinding::dependencies(AppEngine& engine) {
    ServiceContainer& services = engine.services();
    AppEngine* owner = &engine;
    services.lazyPut<TelemetryStore>([owner] {
        KeyValueStore* preferences = owner->platform().preferences;
        AppDirectories* directories = owner->platform().directories;
        if (!preferences || !directories)
            throw std::logic_error("the engine has no preferences store");
        return std::make_shared<PrefsTelemetryStore>(
            *preferences, directories->configDir() + "/" +
                              QString::fromLatin1(PrefsTelemetryStore::kQueueFileName));
    });
    services.lazyPut<TelemetryApi>([owner] {
        return std::make_shared<SupabaseTelemetryApi>(
            configuredBaseUrl(), SupabaseTelemetryApi::kDefaultTimeout, owner->clock());
    });
    services.lazyPut<TelemetryService>([owner, &services] {
        const QString version = owner->platform().version.version;
        TelemetryService::Sources sources{[version] { return QtFuture::makeReadyFuture(version); },
                                          [] { return QSysInfo::prettyProductName(); }};
        return std::make_shared<TelemetryService>(services.findShared<TelemetryStore>(),
                                                  services.findShared<TelemetryApi>(), sources,
                                                  owner->clock());
    });
    services.lazyPut<TelemetryTracker>(
        [&services] { return services.findShared<TelemetryService>(); });
    services.lazyPut<TelemetrySettingsController>([&services] {
        return std::make_shared<TelemetrySettingsController>(
            services.findShared<TelemetryService>());
    });
    services.lazyPut<PrivacySetting>(
        [&services] { return services.findShared<TelemetrySettingsController>(); });
}

} // namespace zorvik
