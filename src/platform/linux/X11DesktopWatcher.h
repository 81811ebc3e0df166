#pragma once

#include "platform/DesktopWatcher.h"

#include <xcb/xcb.h>

#include <QtGlobal>

#include <optional>

namespace zorvik {

class X11EventSource;

// Watches the root window's _NET_CURRENT_DESKTOP on the host's X event source, so Qt's
// connection and its event mask stay untouched.
class X11DesktopWatcher : public DesktopWatcher {
public:
    explicit X11DesktopWatcher(X11EventSource& source);
    ~X11DesktopWatcher() override;

    bool start(Callback onChange) override;

private:
    void handleEvent(const xcb_generic_event_t& event);
    std::optional<quint32> currentDesktop() const;

    X11EventSource& source_;
    int listenerId_ = 0;
    xcb_atom_t currentDesktopAtom_ = XCB_ATOM_NONE;
    std::optional<quint32> desktop_;
    Callback onChange_;
};

} // namespace zorvik
