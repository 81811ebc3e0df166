#pragma once

#include "channel/MethodCall.h"
#include "channel/MethodResult.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

namespace zorvik {

// One end of a named channel between the host and an engine. Calls and replies travel as encoded
// bytes through the event loop, in the order sent; a send whose peer is gone is dropped.
class MethodChannel : public QObject {
    Q_OBJECT
public:
    using Reply = std::function<void(const MethodResult&)>;
    using CallHandler = std::function<void(const MethodCall&, const Reply&)>;
    using ResultCallback = std::function<void(const MethodResult&)>;

    static constexpr const char* kClosedCode = "CHANNEL_CLOSED";
    static constexpr const char* kBadMessageCode = "BAD_MESSAGE";

    explicit MethodChannel(const QString& name, QObject* parent = nullptr);
    ~MethodChannel() override;

    static void link(MethodChannel& a, MethodChannel& b);

    QString name() const { return name_; }
    bool hasPeer() const { return !peer_.isNull(); }

    // Calls without a handler are answered with the not-implemented marker.
    void setMethodCallHandler(CallHandler handler);

    // onResult runs on this channel's thread once the peer has answered. Without a peer the call
    // is dropped and onResult learns so through a CHANNEL_CLOSED error.
    void invokeMethod(const QString& method, const QVariant& arguments = {},
                      ResultCallback onResult = {});

private:
    void receiveCall(quint64 id, const QByteArray& bytes);
    void receiveReply(quint64 id, const QByteArray& bytes);
    void sendReply(quint64 id, const MethodResult& result);
    void failPending();
    static void post(MethodChannel* target, std::function<void(MethodChannel&)> delivery);

    QString name_;
    QPointer<MethodChannel> peer_;
    QMetaObject::Connection peerDestroyed_;
    CallHandler handler_;
    QHash<quint64, ResultCallback> pending_;
    quint64 nextId_ = 1;
};

} // namespace zorvik
