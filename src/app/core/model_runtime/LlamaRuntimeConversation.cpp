#include "app/core/model_runtime/LlamaRuntimeConversation.h"

#include "app/core/model_runtime/LlamaGeneration.h"
#include "app/core/model_runtime/LlamaLoadedModel.h"
#include "ground/async/FailedFuture.h"
#include "ground/async/SerialWorker.h"

#include <QMutex>
#include <QPromise>

#include <atomic>
#include <vector>

namespace zorvik {

// What the decoding job and the conversation share; the job may outlive the conversation.
struct LlamaRuntimeConversation::Shared {
    std::atomic<bool> stop{false};
    QMutex mutex;
    LlamaRuntimeConversation* conversation = nullptr; // null once closed
    bool running = false;
    std::vector<std::shared_ptr<QPromise<void>>> stopWaiters;

    // Runs call on the conversation's thread, unless it has been closed by then.
    template <typename Call> void deliver(Call call) {
        QMutexLocker lock(&mutex);
        if (!conversation)
            return;
        QMetaObject::invokeMethod(
            conversation,
            [target = conversation, call] {
                if (!target->closed_)
                    call(target);
            },
            Qt::QueuedConnection);
    }

    void end(const QString& error) {
        deliver([error](LlamaRuntimeConversation* target) {
            if (error.isEmpty())
                emit target->finished();
            else
                emit target->failed(error);
        });
        std::vector<std::shared_ptr<QPromise<void>>> waiters;
        {
            QMutexLocker lock(&mutex);
            running = false;
            waiters.swap(stopWaiters);
        }
        for (const auto& waiter : waiters)
            waiter->finish();
    }
};

LlamaRuntimeConversation::LlamaRuntimeConversation(std::shared_ptr<SerialWorker> worker,
                                                   std::shared_ptr<LlamaLoadedModel> model,
                                                   double temperature)
    : shared_(std::make_shared<Shared>()), worker_(std::move(worker)), model_(std::move(model)),
      temperature_(temperature) {
    shared_->conversation = this;
}

LlamaRuntimeConversation::~LlamaRuntimeConversation() {
    close();
}

QFuture<void> LlamaRuntimeConversation::sendQuery(const QString& prompt) {
    if (closed_)
        return failedFuture("The conversation is closed");
    if (sent_)
        return failedFuture("A conversation takes one query");
    sent_ = true;
    {
        QMutexLocker lock(&shared_->mutex);
        shared_->running = true;
    }
    worker_->post([shared = shared_, model = model_, prompt, temperature = temperature_] {
        QString error;
        try {
            if (!shared->stop)
                LlamaGeneration::run(*model, prompt, temperature, shared->stop,
                                     [&shared](const QString& piece) {
                                         shared->deliver([piece](LlamaRuntimeConversation* c) {
                                             emit c->piece(piece);
                                         });
                                     });
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        shared->end(error);
    });
    return QtFuture::makeReadyFuture();
}

QFuture<void> LlamaRuntimeConversation::stop() {
    shared_->stop = true;
    auto waiter = std::make_shared<QPromise<void>>();
    waiter->start();
    QMutexLocker lock(&shared_->mutex);
    if (shared_->running)
        shared_->stopWaiters.push_back(waiter);
    else
        waiter->finish();
    return waiter->future();
}

void LlamaRuntimeConversation::close() {
    closed_ = true;
    shared_->stop = true;
    QMutexLocker lock(&shared_->mutex);
    shared_->conversation = nullptr;
}

} // namespace zorvik
