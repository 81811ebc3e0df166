#pragma once

#include "platform/InputGrab.h"

#include <xcb/xcb.h>

#include <memory>
#include <optional>

class QSocketNotifier;

namespace zorvik {

class X11KeyNames;
class XcbConnection;

// Active grabs of the core keyboard or pointer on a connection of its own. The pointer is
// confined to a 1 × 1 input-only window under it, so it cannot move. Devices are never disabled:
// when the process dies the server drops its grabs and the machine has its input back.
class X11InputGrab : public InputGrab {
public:
    explicit X11InputGrab(const X11KeyNames& keyNames);
    ~X11InputGrab() override;

    Result grab(Device device) override;
    void release() override;
    void setKeyPressHandler(std::function<void(quint32, quint32)> handler) override {
        keyPress_ = std::move(handler);
    }

private:
    Result grabPointer();
    void readEvents();
    quint32 storedModifiers(quint16 state) const;

    const X11KeyNames& keyNames_;
    std::unique_ptr<XcbConnection> connection_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::optional<Device> held_;
    xcb_window_t confine_ = XCB_WINDOW_NONE;
    std::function<void(quint32, quint32)> keyPress_;
};

} // namespace zorvik
