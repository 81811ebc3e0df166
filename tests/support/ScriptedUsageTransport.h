#pragma once

#include "runner/usage/UsageTransport.h"

#include <QList>
#include <QObject>

#include <memory>
#include <mutex>

namespace zorvik::test {

// A usage transport whose answers the test gives: from a script, in order, or one by one for
// requests it holds. The test keeps the shared state; the provider owns the transport.
class ScriptedUsageTransport : public UsageTransport {
public:
    struct State {
        // Answers given at once, in order; when empty, requests wait for answer().
        QList<Response> script;
        // The bearer token of every request sent, in order.
        QList<QByteArray> tokens() const {
            std::lock_guard lock(mutex);
            return sent;
        }
        int waiting() const {
            std::lock_guard lock(mutex);
            return int(held.size());
        }
        // Answers a held request (the oldest by default), on the provider's queue.
        void answer(const Response& response, int index = 0) {
            std::lock_guard lock(mutex);
            Q_ASSERT(index < held.size());
            deliver(held.takeAt(index), response);
        }

        struct Held {
            QObject* queueContext;
            Done done;
        };
        static void deliver(Held held, const Response& response) {
            QObject* context = held.queueContext;
            QMetaObject::invokeMethod(
                context,
                [context, done = std::move(held.done), response] {
                    done(response);
                    context->deleteLater();
                },
                Qt::QueuedConnection);
        }

        mutable std::mutex mutex;
        QList<QByteArray> sent;
        QList<Held> held;
    };

    explicit ScriptedUsageTransport(std::shared_ptr<State> state) : state_(std::move(state)) {}

    void get(const QNetworkRequest& request, Done done) override {
        std::lock_guard lock(state_->mutex);
        state_->sent.append(request.rawHeader("Authorization").mid(int(sizeof("Bearer ") - 1)));
        // An object on the calling thread, so that answers arrive there.
        State::Held held{new QObject, std::move(done)};
        if (state_->script.isEmpty())
            state_->held.append(std::move(held));
        else
            State::deliver(std::move(held), state_->script.takeFirst());
    }

private:
    std::shared_ptr<State> state_;
};

} // namespace zorvik::test
