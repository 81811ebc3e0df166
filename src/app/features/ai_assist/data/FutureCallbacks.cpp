#include "app/features/ai_assist/data/FutureCallbacks.h"

#include <QDebug>

namespace zorvik {

void FutureCallbacks::logFailure(const char* what) {
    qWarning().noquote() << "[AI] a continuation failed:" << what;
}

} // namespace zorvik
