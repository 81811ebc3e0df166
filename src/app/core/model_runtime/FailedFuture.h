#pragma once

#include <QFuture>
#include <QPromise>
#include <QString>

#include <stdexcept>

namespace zorvik {

// A finished future that fails with std::runtime_error carrying the message.
template <typename T = void> QFuture<T> failedFuture(const QString& message) {
    QPromise<T> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(std::runtime_error(message.toStdString())));
    promise.finish();
    return promise.future();
}

} // namespace zorvik
