#include "app/core/model_runtime/ModelWorker.h"

#include <QCoreApplication>
#include <QDebug>

namespace zorvik {

std::shared_ptr<ModelWorker> ModelWorker::create() {
    return std::shared_ptr<ModelWorker>(new ModelWorker, [](ModelWorker* worker) {
        // The last owner may be a job's result let go on the worker itself, which cannot wait
        // for its own end: the application's thread ends it instead.
        if (QThread::currentThread() == &worker->thread_)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [worker] { delete worker; }, Qt::QueuedConnection);
        else
            delete worker;
    });
}

ModelWorker::ModelWorker() : context_(new QObject) {
    thread_.setObjectName("model-worker");
    context_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
    thread_.start();
}

ModelWorker::~ModelWorker() {
    thread_.quit();
    thread_.wait();
}

void ModelWorker::post(std::function<void()> job) {
    QMetaObject::invokeMethod(
        context_,
        [job = std::move(job)] {
            try {
                job();
            } catch (const std::exception& e) {
                qWarning().noquote() << "[Model] worker job failed:" << e.what();
            } catch (...) {
                qWarning().noquote() << "[Model] worker job failed";
            }
        },
        Qt::QueuedConnection);
}

} // namespace zorvik
