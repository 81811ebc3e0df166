/*
 * Runs queued jobs on a dedicated QThread through an inbox object living there, and sends
 * completions back through home_, an object on the constructing thread.
 */
#include "app/core/async/SerialWorker.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace zorvik {
namespace {

Q_LOGGING_CATEGORY(lcAsync, "zorvik.async")

} // namespace

SerialWorker::SerialWorker(const QString& name)
    : home_(new QObject), inbox_(std::make_unique<QObject>()) {
    thread_.setObjectName(name);
    inbox_->moveToThread(&thread_);
    thread_.start();
}

SerialWorker::~SerialWorker() {
    // Queued behind every submitted job, so nothing submitted is lost.
    QObject* inbox = inbox_.release();
    QMetaObject::invokeMethod(
        inbox,
        [this, inbox] {
            delete inbox;
            thread_.quit();
        },
        Qt::QueuedConnection);
    thread_.wait();
    // Completions those jobs delivered are still queued for home_; running them now finishes their
    // futures before the worker goes.
    QCoreApplication::sendPostedEvents(home_, QEvent::MetaCall);
    home_->deleteLater();
}

void SerialWorker::post(std::function<void()> job) {
    const QString name = thread_.objectName();
    QMetaObject::invokeMethod(
        inbox_.get(),
        [job = std::move(job), name] {
            // An exception is logged and swallowed here, so the jobs after it still run.
            try {
                job();
            } catch (const std::exception& e) {
                qCWarning(lcAsync).noquote() << "[Async]" << name << "job failed:" << e.what();
            } catch (...) {
                qCWarning(lcAsync).noquote() << "[Async]" << name << "job failed";
            }
        },
        Qt::QueuedConnection);
}

void SerialWorker::deliver(std::function<void()> call) {
    // Queued even when called on the home thread, so the call runs on a later event-loop turn.
    QMetaObject::invokeMethod(home_, std::move(call), Qt::QueuedConnection);
}

} // namespace zorvik
