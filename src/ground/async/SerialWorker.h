#pragma once

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QThread>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <variant>

namespace zorvik {

// One thread that runs jobs one after another, in the order submitted; the thread starts with
// the first job, so a worker that is never asked costs no thread. Create and destroy it on
// one thread (its home, usually the GUI thread): the futures of run() finish there, through its
// event loop, so their continuations never race with the job's end (Qt 6.4 may run a
// continuation twice when it is attached on one thread while the future finishes on another).
// Jobs run on the worker: capture values, not GUI objects. The thread has an event loop, so a
// job may start network requests or timers that answer there later.
class SerialWorker {
public:
    explicit SerialWorker(const QString& name,
                          QThread::Priority priority = QThread::InheritPriority);
    // Unless stopped: runs every job submitted before, finishes their futures, then ends the
    // thread.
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

    // The shutdown that gives up what is left, for work that is worthless once its owner goes:
    // the running job ends (a long one may check QThread::isInterruptionRequested() to end
    // early), jobs not started are dropped (their futures cancelled) and so are calls not yet
    // delivered; then last() runs on the worker, to release what belongs to its thread, and the
    // thread ends. Later submissions are dropped. Call it on the home thread.
    void stop(std::function<void()> last = {});

    bool isWorkerThread() const { return QThread::currentThread() == &thread_; }

private:
    void startThread();
    void endThread(std::function<void()> last);
    bool isStopping() const { return thread_.isInterruptionRequested(); }

    QThread::Priority priority_;
    std::once_flag started_;
    QThread thread_;
    // Lives on the home thread; completions are posted to it. Deleted later, since the last
    // owner of a worker may let go inside one of these completions.
    QObject* home_;
    std::unique_ptr<QObject> inbox_; // lives on thread_; jobs are posted to it
    std::atomic<bool> stopped_{false};
};

} // namespace zorvik
