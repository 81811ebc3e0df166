#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslServer>
#include <QUrl>

namespace zorvik::test {

// An HTTPS server on 127.0.0.1 for tests, with a self-signed certificate made for the process by
// openssl (clients trust it through certificate()). It answers requests in order from a script
// and records each request's line and headers as they came on the wire.
class LoopbackHttpsServer : public QObject {
public:
    struct Reply {
        int status = 200;
        QByteArray body = {};
        QByteArray headers = {}; // extra header lines, each ending in CRLF
        bool hang = false;       // read the request and never answer
    };
    struct Request {
        QByteArray line;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    LoopbackHttpsServer();

    bool start();
    QUrl url(const QString& path) const;
    static QSslCertificate certificate();

    QList<Reply> replies;
    QList<Request> requests;

private:
    void serve(QTcpSocket* socket);

    QSslServer server_;
};

} // namespace zorvik::test
