#include "platform/linux/DBusDesktopNotifier.h"

#include "ground/logging/LogCategories.h"

#include <QDBusMessage>
#include <QVariantMap>

namespace zorvik {

void DBusDesktopNotifier::notify(const QString& title, const QString& body) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app name, replaces id, icon, summary, body, actions, hints, time-out (-1: the server's).
    message << QStringLiteral("Zorvik") << 0u << QStringLiteral("dialog-error") << title << body
            << QStringList() << QVariantMap() << -1;
    // Asynchronous: the GUI thread never waits for the notification service.
    if (!bus_.send(message))
        qCWarning(lcNotify).noquote() << "[Notify] no desktop notification service:" << title;
}

} // namespace zorvik
