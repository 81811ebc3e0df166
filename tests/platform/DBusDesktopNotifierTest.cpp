#include "platform/linux/DBusDesktopNotifier.h"

#include "support/FutureWait.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// The desktop's notification service, as far as it is asked: records each call and answers
// with an id.
class RecordingNotificationService : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        calls << message;
        connection.send(message.createReply(QVariant::fromValue(quint32(calls.size()))));
        return true;
    }

    QList<QDBusMessage> calls;
};

// A private bus for this test, ended with it; it starts no service of its own.
class PrivateBus {
public:
    PrivateBus() {
        QFile config(folder.filePath("bus.conf"));
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write(
            "<busconfig><type>session</type><listen>unix:dir=" + QFile::encodeName(folder.path()) +
            "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
            "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>");
        config.close();
        daemon.start("dbus-daemon",
                     {"--config-file=" + config.fileName(), "--nofork", "--print-address"});
        if (daemon.waitForReadyRead(10000))
            address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        for (const QString& name : std::as_const(names))
            QDBusConnection::disconnectFromBus(name);
        daemon.terminate();
        daemon.waitForFinished(5000);
    }

    QDBusConnection connect(const QString& name) {
        names << name;
        return QDBusConnection::connectToBus(address, name);
    }

    QTemporaryDir folder;
    QProcess daemon;
    QString address;
    QStringList names;
};

} // namespace

// A call of Notify on org.freedesktop.Notifications with the title and the body the user reads;
// one sent while no service is on the bus neither blocks nor throws, and is lost.
TEST(DBusDesktopNotifierTest, SendsANotifyCallToTheNotificationService) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no dbus-daemon";
    DBusDesktopNotifier notifier(bus.connect("app"));
    notifier.notify("Nobody listens", "yet");

    QDBusConnection service = bus.connect("notification-service");
    ASSERT_TRUE(service.isConnected());
    RecordingNotificationService recorder;
    ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/Notifications", &recorder));
    ASSERT_TRUE(service.registerService("org.freedesktop.Notifications"));

    notifier.notify("Zorvik cannot save", "The database /d cannot be used: the disk is full.");
    ASSERT_TRUE(waitUntil([&] { return !recorder.calls.isEmpty(); }));
    ASSERT_EQ(recorder.calls.size(), 1);
    const QDBusMessage& call = recorder.calls[0];
    EXPECT_EQ(call.interface(), "org.freedesktop.Notifications");
    EXPECT_EQ(call.member(), "Notify");
    EXPECT_EQ(call.signature(), "susssasa{sv}i");
    const QList<QVariant> arguments = call.arguments();
    ASSERT_EQ(arguments.size(), 8);
    EXPECT_EQ(arguments[0].toString(), "Zorvik");
    EXPECT_EQ(arguments[3].toString(), "Zorvik cannot save");
    EXPECT_EQ(arguments[4].toString(), "The database /d cannot be used: the disk is full.");
    service.unregisterObject("/org/freedesktop/Notifications");
}
