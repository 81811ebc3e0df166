#pragma once

#include "app/features/telemetry/domain/TelemetryApi.h"
#include "ground/async/Clock.h"

#include <QNetworkAccessManager>
#include <QUrl>

#include <chrono>

namespace zorvik {

// POSTs batches to <base>/telemetry. HTTPS only; plain http is accepted for loopback addresses,
// which only tests use. A request that takes longer than the time-out, all told, counts as
// "retry". Only the status matters: the answer's body is never read.
class SupabaseTelemetryApi : public TelemetryApi {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{15000};

    explicit SupabaseTelemetryApi(QUrl baseUrl, std::chrono::milliseconds timeout = kDefaultTimeout,
                                  Clock& clock = Clock::system());

    bool isConfigured() const override;
    QFuture<TelemetrySendResult> sendBatch(const QString& appVersion,
                                           const QList<TelemetryEvent>& events,
                                           const QString& installId,
                                           const QString& osVersion) override;

    static QByteArray body(const QString& appVersion, const QList<TelemetryEvent>& events,
                           const QString& installId, const QString& osVersion);
    static TelemetrySendResult resultForStatus(int status);

private:
    QUrl endpoint_;
    std::chrono::milliseconds timeout_;
    Clock& clock_;
    QNetworkAccessManager network_;
};

} // namespace zorvik
