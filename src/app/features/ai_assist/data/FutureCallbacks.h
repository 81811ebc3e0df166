#pragma once

#include "ground/async/FailedFuture.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace zorvik {

// Callbacks on futures, for code that drives several asynchronous steps on its own thread.
class FutureCallbacks {
public:
    // Runs done(future) on a later turn of context's event loop once the future has finished,
    // failed or been cancelled; never when context is gone. An exception of done is logged.
    template <typename T, typename Done>
    static void whenFinished(const QFuture<T>& future, QObject* context, Done done) {
        auto* watcher = new QFutureWatcher<T>(context);
        QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                         [watcher, done = std::move(done)]() mutable {
                             watcher->deleteLater();
                             try {
                                 done(watcher->future());
                             } catch (const std::exception& e) {
                                 logFailure(e.what());
                             } catch (...) {
                                 logFailure("unknown error");
                             }
                         });
        watcher->setFuture(future);
    }

    // The failure of a finished future: its exception's message, or a note when it was
    // cancelled; nothing when it succeeded.
    template <typename T> static std::optional<QString> failureOf(QFuture<T> future) {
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

    template <typename T> static void reject(QPromise<T>& promise, const QString& message) {
        promise.setException(messageFailure(message));
        promise.finish();
    }

    // Finishes the promise, if any, with the error or with success.
    static void settle(const std::shared_ptr<QPromise<void>>& promise,
                       const std::optional<QString>& error) {
        if (!promise)
            return;
        if (error)
            reject(*promise, *error);
        else
            promise->finish();
    }

private:
    static void logFailure(const char* what);
};

} // namespace zorvik
