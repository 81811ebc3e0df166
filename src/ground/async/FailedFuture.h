#pragma once

#include <QFuture>
#include <QString>

#include <exception>
#include <stdexcept>

namespace zorvik {

// The failure that carries only a message: std::runtime_error.
inline std::exception_ptr messageFailure(const QString& message) {
    return std::make_exception_ptr(std::runtime_error(message.toStdString()));
}

// A finished future that fails with the exception, keeping its type.
template <typename T = void> QFuture<T> failedFuture(std::exception_ptr error) {
    return QtFuture::makeExceptionalFuture<T>(std::move(error));
}

// A finished future that fails with std::runtime_error carrying the message.
template <typename T = void> QFuture<T> failedFuture(const QString& message) {
    return failedFuture<T>(messageFailure(message));
}

// Whether a finished future failed with an exception of the given type (or one derived from it).
template <typename Exception, typename T> bool failedWith(QFuture<T> future) {
    try {
        future.waitForFinished();
    } catch (const Exception&) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

} // namespace zorvik
