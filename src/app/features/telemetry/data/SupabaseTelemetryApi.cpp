#include "app/features/telemetry/data/SupabaseTelemetryApi.h"

#include "ground/network/BoundedReply.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QPromise>

#include <memory>

namespace zorvik {
namespace {

bool isAllowed(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

QUrl endpointOf(const QUrl& base) {
    if (!isAllowed(base))
        return {};
    QUrl endpoint = base;
    QString path = endpoint.path();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    endpoint.setPath(path + QStringLiteral("/telemetry"));
    return endpoint;
}

} // namespace

SupabaseTelemetryApi::SupabaseTelemetryApi(QUrl baseUrl, std::chrono::milliseconds timeout,
                                           Clock& clock)
    : endpoint_(endpointOf(baseUrl)), timeout_(timeout), clock_(clock) {
    // A redirect is answered like any other unexpected status: the batch waits for a later try.
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

bool SupabaseTelemetryApi::isConfigured() const {
    return endpoint_.isValid();
}

QByteArray SupabaseTelemetryApi::body(const QString& appVersion,
                                      const QList<TelemetryEvent>& events, const QString& installId,
                                      const QString& osVersion) {
    QList<OrderedJsonObject> objects;
    objects.reserve(events.size());
    for (const TelemetryEvent& event : events)
        objects.append(event.toJson());
    OrderedJsonObject json;
    json.insert(QStringLiteral("installId"), installId)
        .insert(QStringLiteral("appVersion"), appVersion)
        .insert(QStringLiteral("osVersion"), osVersion)
        .insert(QStringLiteral("events"), objects);
    return json.toJson();
}

TelemetrySendResult SupabaseTelemetryApi::resultForStatus(int status) {
    if (status >= 200 && status <= 299)
        return TelemetrySendResult::sent;
    if (status == 429)
        return TelemetrySendResult::retry;
    if (status >= 400 && status <= 499)
        return TelemetrySendResult::drop;
    return TelemetrySendResult::retry;
}

QFuture<TelemetrySendResult> SupabaseTelemetryApi::sendBatch(const QString& appVersion,
                                                             const QList<TelemetryEvent>& events,
                                                             const QString& installId,
                                                             const QString& osVersion) {
    if (!isConfigured())
        return QtFuture::makeReadyFuture(TelemetrySendResult::retry);
    QNetworkRequest request(endpoint_);
    request.setRawHeader("content-type", "application/json");
    QNetworkReply* reply = network_.post(request, body(appVersion, events, installId, osVersion));
    BoundedReply* bounded = BoundedReply::watch(reply, clock_, timeout_, 0);
    auto promise = std::make_shared<QPromise<TelemetrySendResult>>();
    promise->start();
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, bounded, promise] {
        reply->deleteLater();
        // No status means the endpoint was not reached or gave no answer in time.
        const int status =
            bounded->outcome() == BoundedReply::Outcome::timedOut ? 0 : bounded->status();
        promise->addResult(status != 0 ? resultForStatus(status) : TelemetrySendResult::retry);
        promise->finish();
    });
    return promise->future();
}

} // namespace zorvik
