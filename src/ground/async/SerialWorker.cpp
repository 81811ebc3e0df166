#include "ground/async/SerialWorker.h"

#include "ground/logging/LogCategories.h"

#include <QCoreApplication>

namespace zorvik {
namespace {

void runLogged(const std::function<void()>& job, const QString& name) {
    try {
        job();
    } catch (const std::exception& e) {
        qCWarning(lcAsync).noquote() << "[Async]" << name << "job failed:" << e.what();
    } catch (...) {
        qCWarning(lcAsync).noquote() << "[Async]" << name << "job failed";
    }
}

} // namespace

SerialWorker::SerialWorker(const QString& name, QThread::Priority priority)
    : priority_(priority), home_(new QObject), inbox_(std::make_unique<QObject>()) {
    thread_.setObjectName(name);
    inbox_->moveToThread(&thread_);
}

void SerialWorker::startThread() {
    std::call_once(started_, [this] { thread_.start(priority_); });
}

SerialWorker::~SerialWorker() {
    if (inbox_) {
        endThread({});
        QCoreApplication::sendPostedEvents(home_, QEvent::MetaCall);
    }
    home_->deleteLater();
}

void SerialWorker::stop(std::function<void()> last) {
    if (!inbox_)
        return;
    startThread(); // a start would clear the request
    thread_.requestInterruption();
    endThread(std::move(last));
    // Deleting a pending call drops its promise, which cancels its future.
    QCoreApplication::removePostedEvents(home_, QEvent::MetaCall);
    stopped_ = true;
}

void SerialWorker::endThread(std::function<void()> last) {
    // Queued behind every submitted job, so none is lost unless stopping drops it.
    startThread();
    QObject* inbox = inbox_.release();
    QMetaObject::invokeMethod(
        inbox,
        [this, inbox, last = std::move(last)] {
            if (last)
                runLogged(last, thread_.objectName());
            delete inbox;
            thread_.quit();
        },
        Qt::QueuedConnection);
    thread_.wait();
}

void SerialWorker::post(std::function<void()> job) {
    if (!inbox_)
        return;
    startThread();
    QMetaObject::invokeMethod(
        inbox_.get(),
        [this, job = std::move(job)]() mutable {
            if (!isStopping())
                runLogged(job, thread_.objectName());
            else // to be dropped on the home thread, where its future's continuations are
                deliver([dropped = std::move(job)] {});
        },
        Qt::QueuedConnection);
}

void SerialWorker::deliver(std::function<void()> call) {
    // Calls from the worker while it stops are queued all the same: stop() deletes them on the
    // home thread once the thread has ended.
    if (!stopped_)
        QMetaObject::invokeMethod(home_, std::move(call), Qt::QueuedConnection);
}

} // namespace zorvik
