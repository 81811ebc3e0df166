#pragma once

#include <chrono>
#include <functional>

namespace zorvik {

// A repeating tick on the GUI thread, so views that sample while the menu is open can be
// driven by hand in tests. Starting again replaces the running tick.
class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;

    virtual void start(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

} // namespace zorvik
