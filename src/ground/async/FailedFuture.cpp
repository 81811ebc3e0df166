#include "ground/async/FailedFuture.h"

#include <QLoggingCategory>

namespace zorvik {
namespace {

Q_LOGGING_CATEGORY(lcAsync, "zorvik.async")

} // namespace

void logContinuationFailure(const char* what) {
    qCWarning(lcAsync).noquote() << "[Async] a continuation failed:" << what;
}

} // namespace zorvik
