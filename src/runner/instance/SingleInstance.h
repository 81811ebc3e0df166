#pragma once

#include "runner/instance/InstanceLock.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

namespace zorvik {

// One running Zorvik per user. The first start holds a lock file and listens on a local socket,
// both in the user's runtime folder (private to the user); a later start finds the lock held,
// asks the running one to show its main window, and exits. The lock ends with its process.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Primary,    // this process runs the app
        HandedOver, // the running instance was asked to show itself: exit
        Unanswered, // another instance holds the lock but did not answer: exit
    };

    static constexpr int kHandOverTimeoutMs = 3000;

    // The folder defaults to the user's runtime folder.
    explicit SingleInstance(const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    Role claim(int handOverTimeoutMs = kHandOverTimeoutMs);
    QString socketPath() const;

signals:
    // A later start asked for the main window.
    void activationRequested();

private:
    bool listen();
    bool handOver(int timeoutMs) const;
    void serve(QLocalSocket* socket);

    QString folder_;
    InstanceLock lock_;
    QLocalServer server_;
};

} // namespace zorvik
