#pragma once

#include "channel/MethodCall.h"
#include "channel/MethodChannel.h"

namespace zorvik {

class KeyValueStore;

// The main engine's agent-visibility methods: list every registry agent with its flag, and set
// one flag. The menu reads the flags itself each time it opens; nothing is notified.
class AgentVisibilityChannelHandlers {
public:
    explicit AgentVisibilityChannelHandlers(KeyValueStore& userDefaults);

    // True when the method is one of the two: it has then been answered once. False leaves the
    // call and the answer untouched.
    bool handle(const MethodCall& call, const MethodChannel::Reply& answer);

private:
    QVariantList list() const;
    void set(const QVariant& arguments, const MethodChannel::Reply& answer);

    KeyValueStore& userDefaults_;
};

} // namespace zorvik
