#include "runner/channel/HostHandlerChains.h"

#include "runner/agents/AgentVisibilityChannelHandlers.h"
#include "runner/channel/DatabaseProblemHandler.h"
#include "runner/hotkeys/HotkeyChannelHandlers.h"
#include "runner/update/UpdateChannelHandlers.h"

namespace zorvik {

QList<HostMethodHandler> HostHandlerChains::mainWindow(Channel channel) const {
    HotkeyChannelHandlers* hotkeys = &handlers_.hotkeys;
    AgentVisibilityChannelHandlers* agents = &handlers_.agents;
    return {UpdateChannelHandlers::handlerFor(handlers_.updater),
            [hotkeys](const MethodCall& call, const MethodChannel::Reply& answer) {
                return hotkeys->handle(call, answer);
            },
            [agents](const MethodCall& call, const MethodChannel::Reply& answer) {
                return agents->handle(call, answer);
            },
            problemsOn(std::move(channel))};
}

QList<HostMethodHandler> HostHandlerChains::clipboardPanel(Channel channel) const {
    return {UpdateChannelHandlers::handlerFor(handlers_.updater), problemsOn(std::move(channel))};
}

QList<HostMethodHandler> HostHandlerChains::translatePanel() const {
    return {UpdateChannelHandlers::handlerFor(handlers_.updater)};
}

HostMethodHandler HostHandlerChains::problemsOn(Channel channel) const {
    DatabaseProblemHandler* problems = &handlers_.problems;
    return [problems, channel = std::move(channel)](const MethodCall& call,
                                                    const MethodChannel::Reply& answer) {
        return problems->handle(call, answer, channel());
    };
}

} // namespace zorvik
