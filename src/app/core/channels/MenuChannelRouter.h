#pragma once

#include "channel/MethodCall.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <functional>

namespace zorvik {

class AppEngine;
class MethodChannel;

// The engine's end of the menu channel: routes host calls to handlers by method name and sends
// calls to the host.
class MenuChannelRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the engine has one")
public:
    using Handler = std::function<QFuture<void>(const MethodCall&)>;

    static constexpr const char* kChannelName = "com.zorvik.app/menu";

    // The engine's one router, created on first use.
    static MenuChannelRouter& instance(AppEngine& engine);

    void addHandler(const QString& method, Handler handler);
    void removeHandler(const QString& method);
    bool hasHandler(const QString& method) const { return handlers_.contains(method); }

    // Resolves with the host's answer; an error reply fails with ChannelException, a method the
    // host does not implement with MissingImplementationException.
    QFuture<QVariant> invoke(const QString& method, const QVariant& arguments = {});

    // Runs the handler of the call, if any, and resolves with null once it has finished.
    QFuture<QVariant> _dispatch(const MethodCall& call);

private:
    explicit MenuChannelRouter(MethodChannel& channel);
    static std::shared_ptr<MenuChannelRouter> _internal(MethodChannel& channel);

    QPointer<MethodChannel> channel_;
    QHash<QString, Handler> handlers_;
};

} // namespace zorvik
