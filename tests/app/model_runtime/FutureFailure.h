#pragma once

#include "support/FutureWait.h"

#include <QFuture>
#include <QString>

#include <exception>

namespace zorvik::test {

// Waits for the future and returns the message it failed with; empty when it succeeded.
template <typename T> QString failureMessage(QFuture<T> future, int timeoutMs = 30000) {
    if (!waitFor(future, timeoutMs))
        return "timed out";
    try {
        future.waitForFinished();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace zorvik::test
