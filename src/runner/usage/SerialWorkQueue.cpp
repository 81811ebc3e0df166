#include "runner/usage/SerialWorkQueue.h"

namespace zorvik {

SerialWorkQueue::SerialWorkQueue(const QString& label) : context_(new QObject) {
    thread_.setObjectName(label);
    context_->moveToThread(&thread_);
    thread_.start(QThread::LowPriority);
}

SerialWorkQueue::~SerialWorkQueue() {
    finish();
}

void SerialWorkQueue::post(std::function<void()> work) {
    if (finished_)
        return;
    QMetaObject::invokeMethod(
        context_,
        [this, work = std::move(work)] {
            if (!finished_)
                work();
        },
        Qt::QueuedConnection);
}

void SerialWorkQueue::finish(std::function<void()> last) {
    if (finished_.exchange(true))
        return;
    QObject* context = context_;
    QMetaObject::invokeMethod(
        context,
        [context, last = std::move(last)] {
            if (last)
                last();
            delete context;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    thread_.wait();
}

} // namespace zorvik
