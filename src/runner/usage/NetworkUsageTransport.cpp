#include "runner/usage/NetworkUsageTransport.h"

#include "ground/network/BoundedReply.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace zorvik {

NetworkUsageTransport::NetworkUsageTransport(std::optional<QSslConfiguration> tls, Clock& clock)
    : tls_(std::move(tls)), clock_(clock) {}

NetworkUsageTransport::~NetworkUsageTransport() = default;

void NetworkUsageTransport::get(const QNetworkRequest& request, Done done) {
    if (!manager_)
        manager_ = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest sent = request;
    if (tls_)
        sent.setSslConfiguration(*tls_);
    QNetworkReply* reply = manager_->get(sent);
    // The request's own time-out bounds the whole answer, not only each pause in it.
    const int deadline = request.transferTimeout() > 0
                             ? request.transferTimeout()
                             : QNetworkRequest::DefaultTransferTimeoutConstant;
    BoundedReply* bounded =
        BoundedReply::watch(reply, clock_, std::chrono::milliseconds(deadline), kMaxBody);
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, bounded, done = std::move(done)] {
            reply->deleteLater();
            if (bounded->outcome() != BoundedReply::Outcome::finished) {
                done({});
                return;
            }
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
