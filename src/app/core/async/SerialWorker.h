#pragma once

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QThread>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace zorvik {

// One thread that runs jobs one after another, in the order submitted. Create and destroy it on
// one thread (its home, usually the GUI thread): the futures of run() finish there, through its
// event loop, so their continuations never race with the job's end (Qt 6.4 may run a
// continuation twice when it is attached on one thread while the future finishes on another).
// Jobs run on the worker: capture values, not GUI objects.
class SerialWorker {
public:
    explicit SerialWorker(const QString& name);
    // Runs every job submitted before, finishes their futures, then ends the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Runs job() on the worker. The future carries its result, or fails with the exception it
    // threw (with its type: a QException subclass is rethrown as itself).
    template <typename Job> QFuture<std::invoke_result_t<Job&>> run(Job job) {
        using T = std::invoke_result_t<Job&>;
        using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        post([this, promise, job = std::move(job)]() mutable {
            auto value = std::make_shared<std::optional<Value>>();
            std::exception_ptr error;
            try {
                if constexpr (std::is_void_v<T>) {
                    job();
                    value->emplace();
                } else {
                    value->emplace(job());
                }
            } catch (...) {
                error = std::current_exception();
            }
            deliver([promise, value, error] {
                if (error)
                    promise->setException(error);
                else if constexpr (!std::is_void_v<T>)
                    promise->addResult(std::move(**value));
                promise->finish();
            });
        });
        return future;
    }

    // Runs job() on the worker without a future; an exception it throws is logged.
    void post(std::function<void()> job);
    // Runs call() on the home thread; from the worker, this is how a job reports back.
    void deliver(std::function<void()> call);

    bool isWorkerThread() const { return QThread::currentThread() == &thread_; }

private:
    QThread thread_;
    // Lives on the home thread; completions are posted to it. Deleted later, since the last
    // owner of a worker may let go inside one of these completions.
    QObject* home_;
    std::unique_ptr<QObject> inbox_; // lives on thread_; jobs are posted to it
};

} // namespace zorvik
