#pragma once

#include <thread>

namespace zorvik {

// Fontconfig reads its configuration and its font caches on a thread of its own, while the
// application object and the launch steps wait on the X server; the App's fonts, registered
// before the main view, then find it loaded. Fontconfig publishes its configuration once,
// atomically: a font asked for before the load ends only makes a load of its own.
class FontconfigPreload {
public:
    FontconfigPreload();

private:
    std::jthread thread_;
};

} // namespace zorvik
