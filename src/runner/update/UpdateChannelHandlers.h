#pragma once

#include "runner/channel/HostMethodHandler.h"

namespace zorvik {

class UpdaterService;

// "updateState" and "updateCheck" on every engine's channel; the first link of each chain.
class UpdateChannelHandlers {
public:
    static bool handle(UpdaterService& service, const MethodCall& call,
                       const MethodChannel::Reply& answer);
    static HostMethodHandler handlerFor(UpdaterService& service);
};

} // namespace zorvik
