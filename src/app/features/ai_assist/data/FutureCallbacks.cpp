#include "app/features/ai_assist/data/FutureCallbacks.h"

#include <QLoggingCategory>

namespace zorvik {
namespace {

Q_LOGGING_CATEGORY(lcAiAssist, "zorvik.aiassist")

} // namespace

void FutureCallbacks::logFailure(const char* what) {
    qCWarning(lcAiAssist).noquote() << "[AI] a continuation failed:" << what;
}

} // namespace zorvik
