#pragma once

#include "runner/channel/HostMethodHandler.h"

#include <QList>

#include <functional>

namespace zorvik {

class AgentVisibilityChannelHandlers;
class DatabaseProblemHandler;
class HotkeyChannelHandlers;
class UpdaterService;

// The host's handler chain of each engine, in the order its links are asked. Every chain starts
// with the update handlers, so each window can show the update badge; the engine that owns the
// window adds its own methods after the chain.
class HostHandlerChains {
public:
    // The engine's channel, once it has one; the database problems answer on it.
    using Channel = std::function<MethodChannel*()>;

    struct Handlers {
        UpdaterService& updater;
        DatabaseProblemHandler& problems;
        HotkeyChannelHandlers& hotkeys;
        AgentVisibilityChannelHandlers& agents;
    };

    explicit HostHandlerChains(Handlers handlers) : handlers_(handlers) {}

    // The update handlers, the hot keys, the agent visibility, the database problems.
    QList<HostMethodHandler> mainWindow(Channel channel) const;
    // The update handlers, the database problems.
    QList<HostMethodHandler> clipboardPanel(Channel channel) const;
    // The update handlers alone.
    QList<HostMethodHandler> translatePanel() const;

private:
    HostMethodHandler problemsOn(Channel channel) const;

    Handlers handlers_;
};

} // namespace zorvik
