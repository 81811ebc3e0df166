/*
 * Serves scripted HTTPS replies on the loopback address for tests. One certificate and key pair is
 * made per process by running openssl into a temporary folder, and every server loads that pair
 * into its TLS setup. Each connection buffers bytes until the blank line that ends the headers,
 * records the request line and headers, takes the next scripted reply from the front of the list,
 * writes it with a closing connection header and disconnects.
 */
#include "support/LoopbackHttpsServer.h"

#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>

namespace zorvik::test {
namespace {

struct Identity {
    QSslCertificate certificate;
    QSslKey key;
};

const Identity& identity() {
    // Built on the first call and kept for the process; when openssl fails, the certificate stays
    // null and start() reports false.
    static const Identity made = [] {
        QTemporaryDir dir;
        QProcess openssl;
        openssl.start("openssl",
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                       "subjectAltName=IP:127.0.0.1", "-keyout", dir.filePath("key.pem"), "-out",
                       dir.filePath("cert.pem")});
        // The files are read into memory before the lambda returns, because the temporary folder
        // is removed then.
        openssl.waitForFinished(30000);
        QFile cert(dir.filePath("cert.pem"));
        QFile key(dir.filePath("key.pem"));
        cert.open(QIODevice::ReadOnly);
        key.open(QIODevice::ReadOnly);
        return Identity{QSslCertificate(cert.readAll()), QSslKey(key.readAll(), QSsl::Ec)};
    }();
    return made;
}

QByteArray reasonOf(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 401:
        return "Unauthorized";
    default:
        return "Status";
    }
}

} // namespace

LoopbackHttpsServer::LoopbackHttpsServer() {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(identity().certificate);
    tls.setPrivateKey(identity().key);
    server_.setSslConfiguration(tls);
    // One signal can stand for several connections, so all of them are taken.
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection())
            serve(socket);
    });
}

bool LoopbackHttpsServer::start() {
    // Port 0 lets the system pick a free port, which url() reads back.
    return !identity().certificate.isNull() && server_.listen(QHostAddress::LocalHost, 0);
}

QUrl LoopbackHttpsServer::url(const QString& path) const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
}

QSslCertificate LoopbackHttpsServer::certificate() {
    return identity().certificate;
}

void LoopbackHttpsServer::serve(QTcpSocket* socket) {
    // deleteLater keeps the socket alive until the running handler returns.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Shared with the handler so that bytes from earlier readyRead calls stay; there is one buffer
    // per connection.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        // Only the headers are read; any body bytes are dropped by the clear below.
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        buffer->clear();
        Request request{lines.value(0).trimmed(), {}};
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            request.headers.append({lines[i].left(colon), lines[i].mid(colon + 1).trimmed()});
        }
        requests.append(request);
        // Each request takes one reply, in script order; when the script is used up, the answer is
        // a 500.
        const Reply reply =
            replies.isEmpty() ? Reply{500, "no reply scripted"} : replies.takeFirst();
        // The request stays recorded and its reply stays used, but the socket stays open, so the
        // client waits on its own timeout.
        if (reply.hang)
            return;
        // Extra headers go before the blank line; a status not listed, such as 404, gets the
        // reason "Status".
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                      reasonOf(reply.status) +
                      "\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n" +
                      reply.headers + "\r\n" + reply.body);
        socket->disconnectFromHost();
    });
}

} // namespace zorvik::test
