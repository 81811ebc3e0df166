#pragma once

#include "platform/DesktopNotifier.h"

namespace zorvik {

// Notifications through the desktop's org.freedesktop.Notifications service on the session bus.
class DBusDesktopNotifier : public DesktopNotifier {
public:
    void notify(const QString& title, const QString& body) override;
};

} // namespace zorvik
