#pragma once

#include "runner/channel/HostMethodHandler.h"

#include <QList>

namespace zorvik {

class MethodChannel;

// One engine's chain of host handlers: the first handler that takes a method answers it; a method
// that none takes gets the not-implemented marker.
class HostMethodRouter {
public:
    void add(HostMethodHandler handler);

    void route(const MethodCall& call, const MethodChannel::Reply& answer) const;

    // Makes a copy of the chain as it is now the channel's handler of incoming calls.
    void install(MethodChannel& channel) const;

private:
    QList<HostMethodHandler> handlers_;
};

} // namespace zorvik
