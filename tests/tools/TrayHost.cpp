// A desktop tray of its own on the session bus, for scripts that drive the whole app from
// outside: it takes the status-notifier watcher's name, says a host shows the items, prints
// "registered SERVICE" when an item registers, and for every line "activate" on its standard
// input clicks the item (its Activate method) and prints "activated EPOCH_MS" just before.

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDateTime>
#include <QSocketNotifier>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

class Watcher : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    explicit Watcher(QObject* owner) : QDBusAbstractAdaptor(owner) {}

    QStringList items() const { return items_; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        items_ << (service.startsWith('/') ? message.service() : service);
        std::printf("registered %s\n", qPrintable(items_.last()));
        std::fflush(stdout);
    }
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    QStringList items_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    QObject root;
    auto* watcher = new Watcher(&root);
    if (!bus.registerObject("/StatusNotifierWatcher", &root, QDBusConnection::ExportAdaptors) ||
        !bus.registerService("org.kde.StatusNotifierWatcher")) {
        std::fprintf(stderr, "no session bus, or another tray holds the watcher's name\n");
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            app.quit();
            return;
        }
        if (line != "activate" || watcher->items().isEmpty())
            return;
        QDBusMessage click =
            QDBusMessage::createMethodCall(watcher->items().last(), "/StatusNotifierItem",
                                           "org.kde.StatusNotifierItem", "Activate");
        click << 0 << 0;
        std::printf("activated %lld\n", QDateTime::currentMSecsSinceEpoch());
        std::fflush(stdout);
        bus.asyncCall(click);
    });
    return app.exec();
}

#include "TrayHost.moc"
