#pragma once

#include "platform/DesktopWatcher.h"

namespace zorvik {

// A desktop the test switches by hand.
class FakeDesktopWatcher : public DesktopWatcher {
public:
    bool start(Callback onChange) override {
        onChange_ = std::move(onChange);
        return true;
    }

    void switchDesktop() {
        if (onChange_)
            onChange_();
    }

private:
    Callback onChange_;
};

} // namespace zorvik
