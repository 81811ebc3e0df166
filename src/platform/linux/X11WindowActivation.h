#pragma once

#include "platform/WindowActivation.h"

#include <memory>

namespace zorvik {

class XcbConnection;

// EWMH activation: a _NET_ACTIVE_WINDOW client message to the root window, sent as a pager
// would, since window managers refuse focus requests of ordinary clients for other windows.
class X11WindowActivation : public WindowActivation {
public:
    X11WindowActivation();
    ~X11WindowActivation() override;

    X11WindowActivation(const X11WindowActivation&) = delete;
    X11WindowActivation& operator=(const X11WindowActivation&) = delete;

    bool requestActivation(quint32 window) override;

private:
    std::unique_ptr<XcbConnection> connection_;
    quint32 activeWindowAtom_ = 0;
};

} // namespace zorvik
