#include "runner/update/UpdateFeedReader.h"

#include "ground/network/BoundedReply.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QPromise>
#include <QSet>

#include <memory>

namespace zorvik {

UpdateFeedReader::UpdateFeedReader(std::chrono::milliseconds timeout, Clock& clock)
    : timeout_(timeout), clock_(clock) {
    network_.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

bool UpdateFeedReader::isAllowed(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

QFuture<UpdateFeedReader::Result> UpdateFeedReader::fetch(const QUrl& feed) {
    if (!isAllowed(feed))
        return QtFuture::makeReadyFuture(
            Result(QStringLiteral("The update feed must be an HTTPS address.")));
    QNetworkRequest request(feed);
    request.setMaximumRedirectsAllowed(kMaxRedirects + 1);
    QNetworkReply* reply = network_.get(request);
    BoundedReply* bounded = BoundedReply::watch(reply, clock_, timeout_, UpdateFeed::kMaxSize);
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    auto settle = [promise](Result result) {
        promise->addResult(std::move(result));
        promise->finish();
    };
    // Past its own limit Qt ends the reply as if it had succeeded: loops are counted here.
    auto visited = std::make_shared<QSet<QUrl>>(QSet<QUrl>{feed});
    auto looped = std::make_shared<bool>(false);
    QObject::connect(
        reply, &QNetworkReply::redirected, reply, [reply, visited, looped](const QUrl& target) {
            *looped = visited->contains(target) || visited->size() > kMaxRedirects;
            visited->insert(target);
            if (!*looped && isAllowed(target) && target.scheme() == reply->url().scheme())
                emit reply->redirectAllowed();
            else
                reply->abort(); // finishes with the redirect's status
        });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, bounded, looped, settle] {
        reply->deleteLater();
        if (*looped)
            return settle(QStringLiteral("The update feed is redirected in a loop."));
        if (!bounded->problem().isEmpty())
            return settle(
                QStringLiteral("The update feed could not be read: %1").arg(bounded->problem()));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 && status < 400)
            return settle(
                QStringLiteral("The update feed moved to an address that is not allowed."));
        if (reply->error() != QNetworkReply::NoError)
            return settle(
                QStringLiteral("The update feed could not be read: %1").arg(reply->errorString()));
        const std::optional<UpdateFeed> parsed = UpdateFeed::parse(reply->readAll());
        if (!parsed)
            return settle(QStringLiteral("The update feed is not in the expected format."));
        settle(*parsed);
    });
    return promise->future();
}

} // namespace zorvik
