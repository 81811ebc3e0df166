/*
 * Logs, under the async category, an exception that escaped a whenFinished continuation.
 */
#include "ground/async/FailedFuture.h"

#include "ground/logging/LogCategories.h"

namespace zorvik {

void logContinuationFailure(const char* what) {
    qCWarning(lcAsync).noquote() << "[Async] a continuation failed:" << what;
}

} // namespace zorvik
