#include "runner/usage/NetworkUsageTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace zorvik {

NetworkUsageTransport::NetworkUsageTransport(std::optional<QSslConfiguration> tls)
    : tls_(std::move(tls)) {}

NetworkUsageTransport::~NetworkUsageTransport() = default;

void NetworkUsageTransport::get(const QNetworkRequest& request, Done done) {
    if (!manager_)
        manager_ = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest sent = request;
    if (tls_)
        sent.setSslConfiguration(*tls_);
    QNetworkReply* reply = manager_->get(sent);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        switch (reply->error()) {
        case QNetworkReply::InsecureRedirectError:
        case QNetworkReply::TooManyRedirectsError:
        case QNetworkReply::OperationCanceledError:
            done({});
            return;
        default:
            break;
        }
        if (!status.isValid()) {
            done({});
            return;
        }
        done({status.toInt(), reply->readAll()});
    });
}

} // namespace zorvik
