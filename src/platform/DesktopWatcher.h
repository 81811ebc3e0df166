#pragma once

#include <functional>

namespace zorvik {

// Tells when the user switches to another virtual desktop.
class DesktopWatcher {
public:
    using Callback = std::function<void()>;

    virtual ~DesktopWatcher() = default;

    // Starts watching; onChange then runs on the GUI thread after every switch. Returns false
    // when the desktop cannot be watched (not an X11 session).
    virtual bool start(Callback onChange) = 0;
};

} // namespace zorvik
