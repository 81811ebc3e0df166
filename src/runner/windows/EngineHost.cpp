#include "runner/windows/EngineHost.h"

#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/core/engine/EntryPoints.h"
#include "channel/MethodChannel.h"

#include <QDebug>

namespace zorvik {

EngineHost::EngineHost(const QString& entryPoint, QQuickWindow* window,
                       const PlatformServices& services, QObject* parent)
    : QObject(parent), entryPoint_(entryPoint),
      channel_(std::make_unique<MethodChannel>(MenuChannelRouter::kChannelName)),
      engine_(std::make_unique<AppEngine>(window, services)) {
    MethodChannel::link(*channel_, engine_->channel());
}

EngineHost::~EngineHost() {
    engine_.reset();
}

bool EngineHost::start() {
    const EntryPoints::EntryPoint run = EntryPoints::find(entryPoint_);
    if (!run) {
        qCritical().noquote() << "[Engine] the App has no entry point" << entryPoint_;
        return false;
    }
    try {
        run(*engine_);
    } catch (const std::exception& e) {
        qCritical().noquote() << "[Engine]" << entryPoint_ << "failed to start:" << e.what();
        return false;
    }
    if (!engine_->rootItem()) {
        qCritical().noquote() << "[Engine]" << entryPoint_ << "has no root view";
        return false;
    }
    return true;
}

} // namespace zorvik
