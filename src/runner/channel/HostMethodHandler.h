#pragma once

#include "channel/MethodCall.h"
#include "channel/MethodChannel.h"

#include <functional>

namespace zorvik {

// A link of a host handler chain. Returns true when the method is its own: it has answered, or
// will answer, exactly once. Returns false without touching the answer otherwise.
using HostMethodHandler =
    std::function<bool(const MethodCall& call, const MethodChannel::Reply& answer)>;

} // namespace zorvik
