#include "platform/linux/DBusFileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QUrl>

namespace zorvik {

bool DBusFileManager::revealFile(const QString& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Not waited for: the file manager may take seconds to start.
    return bus.send(call);
}

} // namespace zorvik
