/*
 * Routes the menu channel's incoming method calls to handlers registered by name, and turns
 * outgoing calls into futures. One router per engine lives in its service container and installs
 * itself as the channel's call handler; an incoming call's answer is a null success whether its
 * handler finishes, fails or is cancelled, or none is registered.
 */
#include "app/core/channels/MenuChannelRouter.h"

#include "app/core/channels/ChannelException.h"
#include "app/core/channels/MissingImplementationException.h"
#include "app/core/di/ServiceContainer.h"
#include "app/core/engine/AppEngine.h"
#include "channel/MethodChannel.h"
#include "ground/logging/LogCategories.h"

#include <QFuture>
#include <QPromise>

namespace zorvik {

MenuChannelRouter& MenuChannelRouter::instance(AppEngine& engine) {
    ServiceContainer& services = engine.services();
    if (auto* router = services.tryFind<MenuChannelRouter>())
        return *router;
    // Created on the first request for this engine and registered permanently; later calls find it
    // with tryFind.
    return services.putPermanent(_internal(engine.channel()));
}

std::shared_ptr<MenuChannelRouter> MenuChannelRouter::_internal(MethodChannel& channel) {
    return std::shared_ptr<MenuChannelRouter>(new MenuChannelRouter(channel));
}

MenuChannelRouter::MenuChannelRouter(MethodChannel& channel) : channel_(&channel) {
    // A guard: after the router is gone, the channel's calls are still answered with a null
    // success.
    QPointer<MenuChannelRouter> self(this);
    channel.setMethodCallHandler([self](const MethodCall& call, const MethodChannel::Reply& reply) {
        if (!self) {
            reply(MethodResult::success());
            return;
        }
        self->_dispatch(call).then(
            self.data(), [reply](const QVariant& value) { reply(MethodResult::success(value)); });
    });
}

void MenuChannelRouter::addHandler(const QString& method, Handler handler) {
    handlers_.insert(method, std::move(handler));
}

void MenuChannelRouter::removeHandler(const QString& method) {
    handlers_.remove(method);
}

QFuture<QVariant> MenuChannelRouter::_dispatch(const MethodCall& call) {
    const auto it = handlers_.constFind(call.method);
    if (it == handlers_.constEnd())
        return QtFuture::makeReadyFuture(QVariant());
    // A copy: a handler may remove or replace its own registration while it runs.
    const Handler handler = *it;
    QFuture<void> running;
    try {
        // A handler that throws before returning its future is logged here, and the call still
        // gets a null answer.
        running = handler(call);
    } catch (const std::exception& e) {
        qCWarning(lcChannel).noquote()
            << "[Router] handler of" << call.method << "failed:" << e.what();
        return QtFuture::makeReadyFuture(QVariant());
    }
    // Copied so the failure log can name the method after call is gone.
    const QString method = call.method;
    return running
        .then([] { return QVariant(); })
        // A handler whose work was dropped (its engine closing) still gets its null answer.
        .onCanceled([] { return QVariant(); })
        .onFailed([method](const std::exception& e) {
            qCWarning(lcChannel).noquote()
                << "[Router] handler of" << method << "failed:" << e.what();
            return QVariant();
        })
        .onFailed([method] {
            qCWarning(lcChannel).noquote() << "[Router] handler of" << method << "failed";
            return QVariant();
        });
}

QFuture<QVariant> MenuChannelRouter::invoke(const QString& method, const QVariant& arguments) {
    auto promise = std::make_shared<QPromise<QVariant>>();
    QFuture<QVariant> future = promise->future();
    promise->start();
    // Without a channel the future fails at once with the closed code instead of waiting for a
    // reply.
    if (!channel_) {
        promise->setException(ChannelException(MethodChannel::kClosedCode, "channel closed"));
        promise->finish();
        return future;
    }
    channel_->invokeMethod(method, arguments, [promise, method](const MethodResult& result) {
        if (result.isSuccess()) {
            promise->addResult(result.value);
        } else if (result.isError()) {
            promise->setException(ChannelException(result.errorCode, result.errorMessage.toString(),
                                                   result.errorDetails));
        } else {
            promise->setException(MissingImplementationException(method));
        }
        promise->finish();
    });
    return future;
}

} // namespace zorvik
