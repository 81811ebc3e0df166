#include "runner/HostServices.h"

#include "platform/linux/DesktopUrlOpener.h"
#include "platform/linux/JsonFileKeyValueStore.h"
#include "platform/linux/StandardAppDirectories.h"

namespace zorvik {

HostServices::HostServices()
    : directories_(std::make_unique<StandardAppDirectories>()),
      preferences_(std::make_unique<JsonFileKeyValueStore>(directories_->configDir() +
                                                           "/preferences.json")),
      userDefaults_(std::make_unique<JsonFileKeyValueStore>(directories_->configDir() +
                                                            "/user-defaults.json")),
      urlOpener_(std::make_unique<DesktopUrlOpener>()) {}

HostServices::~HostServices() = default;

PlatformServices HostServices::forEngines() const {
    PlatformServices services;
    services.directories = directories_.get();
    services.preferences = preferences_.get();
    services.userDefaults = userDefaults_.get();
    services.urlOpener = urlOpener_.get();
    services.version = {QStringLiteral(ZORVIK_VERSION), QStringLiteral(ZORVIK_BUILD_NUMBER)};
    return services;
}

} // namespace zorvik
