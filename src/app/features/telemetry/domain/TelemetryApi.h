#pragma once

#include "app/features/telemetry/domain/TelemetryEvent.h"
#include "app/features/telemetry/domain/TelemetrySendResult.h"

#include <QFuture>
#include <QList>

namespace zorvik {

// The backend that receives batches of events.
class TelemetryApi {
public:
    virtual ~TelemetryApi() = default;

    // False when this build has no endpoint: then nothing is ever sent.
    virtual bool isConfigured() const = 0;
    virtual QFuture<TelemetrySendResult> sendBatch(const QString& appVersion,
                                                   const QList<TelemetryEvent>& events,
                                                   const QString& installId,
                                                   const QString& osVersion) = 0;
};

} // namespace zorvik
