#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTcpServer>

#include <functional>

namespace zorvik::test {

// A tiny HTTP/1.1 server on 127.0.0.1 for client tests: records every request and answers each
// with the next scripted status (a status of 0 never answers, to look like a stalled server).
class ScriptedHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QList<QPair<QByteArray, QByteArray>> headers; // in the order sent, names lower-case
        QByteArray body;
    };

    ScriptedHttpServer();

    // headers: raw extra header lines, each ending in \r\n.
    void script(QList<int> statuses, QByteArray body = {}, QByteArray headers = {});
    quint16 port() const { return server_.serverPort(); }
    QString baseUrl() const;
    const QList<Request>& requests() const { return requests_; }

private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& data);

    QTcpServer server_;
    QList<int> statuses_;
    QByteArray body_;
    QByteArray headers_;
    QList<Request> requests_;
};

} // namespace zorvik::test
