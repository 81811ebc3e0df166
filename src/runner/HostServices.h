#pragma once

#include "platform/PlatformServices.h"

#include <memory>

namespace zorvik {

class DesktopUrlOpener;
class FrontmostApplication;
class JsonFileKeyValueStore;
class QuickFileDialogs;
class StandardAppDirectories;
class X11FrontmostApplication;
class X11Pasteboard;

// The Linux platform services the host owns and hands to every engine.
class HostServices {
public:
    HostServices();
    ~HostServices();

    PlatformServices forEngines() const;
    Pasteboard& pasteboard() const;
    FrontmostApplication& frontmostApplication() const;

private:
    std::unique_ptr<StandardAppDirectories> directories_;
    std::unique_ptr<JsonFileKeyValueStore> preferences_;
    std::unique_ptr<JsonFileKeyValueStore> userDefaults_;
    std::unique_ptr<DesktopUrlOpener> urlOpener_;
    std::unique_ptr<QuickFileDialogs> fileDialogs_;
    std::unique_ptr<X11Pasteboard> pasteboard_;
    std::unique_ptr<X11FrontmostApplication> frontmostApplication_;
};

} // namespace zorvik
