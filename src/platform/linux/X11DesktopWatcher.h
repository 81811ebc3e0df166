#pragma once

#include "platform/DesktopWatcher.h"

#include <QtGlobal>

#include <memory>
#include <optional>

class QSocketNotifier;

namespace zorvik {

class XcbConnection;

// Watches the root window's _NET_CURRENT_DESKTOP on a connection of its own, so Qt's connection
// and its event mask stay untouched.
class X11DesktopWatcher : public DesktopWatcher {
public:
    X11DesktopWatcher();
    ~X11DesktopWatcher() override;

    bool start(Callback onChange) override;

private:
    bool connectToServer();
    void readEvents();
    bool drainEvents(); // true when the desktop property was among them
    std::optional<quint32> currentDesktop() const;

    std::unique_ptr<XcbConnection> connection_;
    quint32 currentDesktopAtom_ = 0;
    std::optional<quint32> desktop_;
    std::unique_ptr<QSocketNotifier> notifier_;
    Callback onChange_;
};

} // namespace zorvik
