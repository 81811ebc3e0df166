#include "ground/network/BoundedReply.h"

#include <QNetworkReply>

namespace zorvik {
namespace {

constexpr qint64 kSlackBytes = 256 * 1024;

} // namespace

BoundedReply::BoundedReply(QNetworkReply* reply, qint64 bodyCap)
    : QObject(reply), reply_(reply), bodyCap_(bodyCap) {}

BoundedReply* BoundedReply::watch(QNetworkReply* reply, Clock& clock,
                                  std::chrono::milliseconds deadline, qint64 bodyCap) {
    auto* bounded = new BoundedReply(reply, bodyCap);
    // Qt stops reading the socket a chunk short of its buffer's size: with some room past the
    // cap the check below sees the excess, and nothing more piles up meanwhile.
    reply->setReadBufferSize(bodyCap + kSlackBytes);
    connect(reply, &QNetworkReply::metaDataChanged, bounded, &BoundedReply::onHeaders);
    connect(reply, &QNetworkReply::readyRead, bounded, &BoundedReply::checkBody);
    connect(reply, &QNetworkReply::finished, bounded, [bounded] {
        bounded->deadline_.stop();
        if (bounded->outcome_ == Outcome::running)
            bounded->outcome_ = Outcome::finished;
    });
    bounded->deadline_ =
        clock.singleShot(deadline, bounded, [bounded] { bounded->stop(Outcome::timedOut); });
    return bounded;
}

QString BoundedReply::problem() const {
    switch (outcome_) {
    case Outcome::timedOut:
        return QStringLiteral("timed out");
    case Outcome::tooLarge:
        return QStringLiteral("sent more than %1 bytes").arg(bodyCap_);
    default:
        return {};
    }
}

void BoundedReply::onHeaders() {
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    status_ = status.toInt();
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (bodyCap_ == 0)
        stop(Outcome::finished);
    else if (length.isValid() && length.toLongLong() > bodyCap_)
        stop(Outcome::tooLarge);
}

void BoundedReply::checkBody() {
    if (reply_->bytesAvailable() > bodyCap_)
        stop(Outcome::tooLarge);
}

void BoundedReply::stop(Outcome outcome) {
    if (outcome_ != Outcome::running)
        return;
    outcome_ = outcome;
    deadline_.stop();
    reply_->abort();
}

} // namespace zorvik
