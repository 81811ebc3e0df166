#include "runner/windows/EngineHost.h"

#include "app/entry/App.h"
#include "channel/MethodChannel.h"

namespace zorvik {

EngineHost::EngineHost(const QString& entryPoint, QQuickWindow* window,
                       const PlatformServices& services, QObject* parent)
    : QObject(parent), entryPoint_(entryPoint), engine_(App::createEngine(window, services)),
      channel_(std::make_unique<MethodChannel>(engine_->channel().name())) {
    MethodChannel::link(*channel_, engine_->channel());
    connect(engine_.get(), &AppEngine::rootViewReady, this, &EngineHost::ready);
    connect(engine_.get(), &AppEngine::startFailed, this, &EngineHost::failed);
}

EngineHost::~EngineHost() {
    engine_.reset();
}

bool EngineHost::start() {
    return App::run(entryPoint_, *engine_);
}

void EngineHost::holdRootView() {
    engine_->holdRootView();
}

void EngineHost::releaseRootView() {
    engine_->releaseRootView();
}

bool EngineHost::isReady() const {
    return engine_->rootItem() != nullptr;
}

} // namespace zorvik
