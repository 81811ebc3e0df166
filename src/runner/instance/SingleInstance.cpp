/*
 * claim takes the instance lock. The holder listens on a user-only local socket and answers a
 * "show" line with "shown" after emitting activationRequested. A later start connects and sends
 * the request, and counts as handed over only on that exact reply. Each connection carries one
 * request and is then closed.
 */
#include "runner/instance/SingleInstance.h"

#include "ground/logging/LogCategories.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace zorvik {
namespace {

constexpr char kShowRequest[] = "show\n";
constexpr char kShownReply[] = "shown\n";
constexpr qint64 kMaxRequest = 64;

// An empty folder argument selects the user's runtime location.
QString runtimeFolder(const QString& folder) {
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                            : folder;
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), folder_(runtimeFolder(folder)),
      lock_(QDir(folder_).filePath(QStringLiteral("zorvik.lock"))) {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        // Drains every pending connection, since one signal can stand for several.
        while (QLocalSocket* socket = server_.nextPendingConnection())
            serve(socket);
    });
}

SingleInstance::~SingleInstance() {
    server_.close();
}

QString SingleInstance::socketPath() const {
    return QDir(folder_).filePath(QStringLiteral("zorvik.socket"));
}

SingleInstance::Role SingleInstance::claim(int handOverTimeoutMs) {
    switch (lock_.tryLock()) {
    case InstanceLock::State::Held:
        // A failed listen still leaves this process primary; later starts then find the lock held
        // but get no answer, and end as Unanswered.
        if (!listen())
            qCWarning(lcInstance).noquote()
                << "[Instance] no se puede escuchar en" << socketPath() << server_.errorString();
        return Role::Primary;
    case InstanceLock::State::Unavailable:
        // The folder cannot hold a lock: run, unguarded.
        qCWarning(lcInstance).noquote()
            << "[Instance] sin bloqueo de instancia única en" << folder_;
        return Role::Primary;
    case InstanceLock::State::HeldByOther:
        break;
    }
    return handOver(handOverTimeoutMs) ? Role::HandedOver : Role::Unanswered;
}

bool SingleInstance::listen() {
    // A socket file left by a process that died would refuse the name.
    QLocalServer::removeServer(socketPath());
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    return server_.listen(socketPath());
}

bool SingleInstance::handOver(int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    // The running instance may be between taking its lock and listening.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        // A failed connect waits 50 ms and tries again until the deadline; with 3000 ms, a holder
        // that starts listening within that time is still reached.
        if (!socket.waitForConnected(int(deadline.remainingTime()))) {
            QThread::msleep(50);
            continue;
        }
        socket.write(kShowRequest);
        // A write that does not finish in time ends the attempt without another try.
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
        while (!socket.canReadLine() && socket.waitForReadyRead(int(deadline.remainingTime()))) {
        }
        // Waits for a full line or for the deadline; a missing, partial or different reply counts
        // as no answer.
        return socket.readLine(kMaxRequest) == kShownReply;
    }
    return false;
}

void SingleInstance::serve(QLocalSocket* socket) {
    // The socket deletes itself once the client disconnects.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            // Only a short request is expected.
            if (socket->bytesAvailable() > kMaxRequest)
                socket->disconnectFromServer();
            return;
        }
        const QByteArray request = socket->readLine(kMaxRequest);
        // Any other line gets no reply, so the client never sees "shown" and reports Unanswered.
        if (request == kShowRequest) {
            qCInfo(lcInstance).noquote() << "[Instance] otro arranque pide la ventana principal";
            emit activationRequested();
            socket->write(kShownReply);
            socket->flush();
        }
        socket->disconnectFromServer();
    });
}

} // namespace zorvik
