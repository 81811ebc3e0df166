#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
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

// The exception of the given type (or one derived from it) a finished future failed with;
// nothing for any other outcome.
template <typename Exception, typename T> std::optional<Exception> failureAs(QFuture<T> future) {
    try {
        future.waitForFinished();
    } catch (const Exception& e) {
        return e;
    } catch (...) {
    }
    return std::nullopt;
}

// Whether a finished future failed with an exception of the given type (or one derived from it).
template <typename Exception, typename T> bool failedWith(QFuture<T> future) {
    return failureAs<Exception>(future).has_value();
}

// The failure of a finished future: its exception's message, or a note when it was cancelled;
// nothing when it succeeded.
template <typename T> std::optional<QString> failureOf(QFuture<T> future) {
    try {
        future.waitForFinished();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
    if (future.isCanceled())
        return QStringLiteral("the operation was cancelled");
    return std::nullopt;
}

// Finishes the promise, if any, with the error's message or with success.
inline void settle(const std::shared_ptr<QPromise<void>>& promise,
                   const std::optional<QString>& error) {
    if (!promise)
        return;
    if (error)
        promise->setException(messageFailure(*error));
    promise->finish();
}

void logContinuationFailure(const char* what);

// Runs done(future) on a later turn of context's event loop once the future has finished,
// failed or been cancelled; never when context is gone. An exception of done is logged.
template <typename T, typename Done>
void whenFinished(const QFuture<T>& future, QObject* context, Done done) {
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, done = std::move(done)]() mutable {
                         watcher->deleteLater();
                         try {
                             done(watcher->future());
                         } catch (const std::exception& e) {
                             logContinuationFailure(e.what());
                         } catch (...) {
                             logContinuationFailure("unknown error");
                         }
                     });
    watcher->setFuture(future);
}

} // namespace zorvik
