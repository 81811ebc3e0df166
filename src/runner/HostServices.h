#pragma once

#include "platform/PlatformServices.h"

#include <memory>

namespace zorvik {

class DesktopUrlOpener;
class JsonFileKeyValueStore;
class StandardAppDirectories;

// The Linux platform services the host owns and hands to every engine.
class HostServices {
public:
    HostServices();
    ~HostServices();

    PlatformServices forEngines() const;

private:
    std::unique_ptr<StandardAppDirectories> directories_;
    std::unique_ptr<JsonFileKeyValueStore> preferences_;
    std::unique_ptr<JsonFileKeyValueStore> userDefaults_;
    std::unique_ptr<DesktopUrlOpener> urlOpener_;
};

} // namespace zorvik
