/*
 * Links two channel ends so each can call the other. invokeMethod encodes the call, stores the
 * callback under a fresh id and queues delivery to the peer. The peer decodes the call, runs its
 * handler with a one-shot reply and queues the encoded result back, and receiveReply hands that
 * result to the callback taken out under the id. Failures become MethodResult errors rather than
 * escaping exceptions, and when the peer is destroyed the waiting callbacks get CHANNEL_CLOSED.
 */
#include "channel/MethodChannel.h"

#include "channel/StandardCodec.h"
#include "ground/logging/LogCategories.h"

#include <QTimer>

#include <memory>

namespace zorvik {

MethodChannel::MethodChannel(const QString& name, QObject* parent) : QObject(parent), name_(name) {}

MethodChannel::~MethodChannel() {
    disconnect(peerDestroyed_);
}

// Each lambda has the watching end as its context, so it fails that end's pending callbacks only
// while that end is alive.
void MethodChannel::link(MethodChannel& a, MethodChannel& b) {
    a.peer_ = &b;
    b.peer_ = &a;
    a.peerDestroyed_ = connect(&b, &QObject::destroyed, &a, [&a] { a.failPending(); });
    b.peerDestroyed_ = connect(&a, &QObject::destroyed, &b, [&b] { b.failPending(); });
}

void MethodChannel::setMethodCallHandler(CallHandler handler) {
    handler_ = std::move(handler);
}

void MethodChannel::post(MethodChannel* target, std::function<void(MethodChannel&)> delivery) {
    // The target is the context object: a delivery to a channel destroyed meanwhile is dropped.
    QMetaObject::invokeMethod(
        target, [target, delivery = std::move(delivery)] { delivery(*target); },
        Qt::QueuedConnection);
}

void MethodChannel::invokeMethod(const QString& method, const QVariant& arguments,
                                 ResultCallback onResult) {
    QByteArray bytes;
    try {
        bytes = StandardCodec::encodeMethodCall({method, arguments});
    } catch (const std::exception& e) {
        qCWarning(lcChannel).noquote() << "[Channel]" << name_ << method << "not sent:" << e.what();
        if (onResult)
            onResult(MethodResult::error(kBadMessageCode, QString::fromUtf8(e.what())));
        return;
    }
    // This failure reaches onResult through a zero timer, after invokeMethod returns, unlike the
    // encoding failure above, which calls it at once.
    if (!peer_) {
        if (onResult) {
            QTimer::singleShot(0, this, [onResult] {
                onResult(MethodResult::error(kClosedCode, QStringLiteral("channel closed")));
            });
        }
        return;
    }
    // Ids start at 1 and only grow; a call without onResult still takes an id but stores nothing,
    // so its reply is discarded.
    const quint64 id = nextId_++;
    if (onResult)
        pending_.insert(id, std::move(onResult));
    post(peer_, [id, bytes](MethodChannel& peer) { peer.receiveCall(id, bytes); });
}

void MethodChannel::receiveCall(quint64 id, const QByteArray& bytes) {
    const Decoded<MethodCall> call = StandardCodec::decodeMethodCall(bytes);
    if (!call) {
        sendReply(id, MethodResult::error(kBadMessageCode, call.error));
        return;
    }
    if (!handler_) {
        sendReply(id, MethodResult::notImplemented());
        return;
    }
    // The shared flag keeps every copy of the reply to one answer; QPointer drops the send if this
    // channel is gone by then.
    auto answered = std::make_shared<bool>(false);
    QPointer<MethodChannel> self(this);
    const Reply reply = [self, id, answered, method = call.value->method](const MethodResult& r) {
        if (*answered) {
            qCWarning(lcChannel).noquote() << "[Channel] second answer to" << method << "ignored";
            return;
        }
        *answered = true;
        if (self)
            self->sendReply(id, r);
    };
    try {
        handler_(*call.value, reply);
    } catch (const std::exception& e) {
        qCWarning(lcChannel).noquote()
            << "[Channel]" << name_ << call.value->method << "failed:" << e.what();
        // A handler that answered before throwing keeps that answer; otherwise the caller gets an
        // UNCAUGHT error instead of waiting forever.
        if (!*answered)
            reply(MethodResult::error(QStringLiteral("UNCAUGHT"), QString::fromUtf8(e.what())));
    }
}

void MethodChannel::sendReply(quint64 id, const MethodResult& result) {
    if (!peer_)
        return;
    QByteArray bytes;
    try {
        bytes = StandardCodec::encodeResult(result);
    } catch (const std::exception& e) {
        bytes = StandardCodec::encodeResult(
            MethodResult::error(kBadMessageCode, QString::fromUtf8(e.what())));
    }
    post(peer_, [id, bytes](MethodChannel& peer) { peer.receiveReply(id, bytes); });
}

void MethodChannel::receiveReply(quint64 id, const QByteArray& bytes) {
    // take removes the entry, so a second reply for the same id finds nothing and is ignored.
    const ResultCallback callback = pending_.take(id);
    if (!callback)
        return;
    const Decoded<MethodResult> result = StandardCodec::decodeResult(bytes);
    try {
        callback(result ? *result.value : MethodResult::error(kBadMessageCode, result.error));
    } catch (const std::exception& e) {
        qCWarning(lcChannel).noquote()
            << "[Channel]" << name_ << "result callback failed:" << e.what();
    }
}

void MethodChannel::failPending() {
    // Swapping the hash out first keeps callbacks that call invokeMethod again from changing the
    // set being walked.
    const auto pending = std::exchange(pending_, {});
    for (const ResultCallback& callback : pending) {
        try {
            callback(MethodResult::error(kClosedCode, QStringLiteral("channel closed")));
        } catch (const std::exception& e) {
            qCWarning(lcChannel).noquote()
                << "[Channel]" << name_ << "result callback failed:" << e.what();
        }
    }
}

} // namespace zorvik
