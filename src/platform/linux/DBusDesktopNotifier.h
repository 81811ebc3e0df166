#pragma once

#include "platform/DesktopNotifier.h"

#include <QDBusConnection>

namespace zorvik {

// Notifications through the desktop's org.freedesktop.Notifications service on the session bus.
class DBusDesktopNotifier : public DesktopNotifier {
public:
    explicit DBusDesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus())
        : bus_(std::move(bus)) {}

    void notify(const QString& title, const QString& body) override;

private:
    QDBusConnection bus_;
};

} // namespace zorvik
