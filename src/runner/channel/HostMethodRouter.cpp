#include "runner/channel/HostMethodRouter.h"

#include "channel/MethodChannel.h"

namespace zorvik {

void HostMethodRouter::add(HostMethodHandler handler) {
    handlers_.append(std::move(handler));
}

void HostMethodRouter::route(const MethodCall& call, const MethodChannel::Reply& answer) const {
    for (const HostMethodHandler& handler : handlers_) {
        if (handler(call, answer))
            return;
    }
    answer(MethodResult::notImplemented());
}

void HostMethodRouter::install(MethodChannel& channel) const {
    channel.setMethodCallHandler(
        [chain = *this](const MethodCall& call, const MethodChannel::Reply& answer) {
            chain.route(call, answer);
        });
}

} // namespace zorvik
