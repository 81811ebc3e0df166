#include "app/features/settings/presentation/AgentsVisibilityController.h"

#include "app/core/engine/EngineSingleton.h"
#include "ground/logging/LogCategories.h"

namespace zorvik {

AgentsVisibilityController::AgentsVisibilityController(GetAgentsVisibility getAll,
                                                       SetAgentVisibility setVisible)
    : getAll_(std::move(getAll)), setVisible_(std::move(setVisible)) {
    reload();
}

AgentsVisibilityController* AgentsVisibilityController::create(QQmlEngine* qml, QJSEngine*) {
    return engineSingleton<AgentsVisibilityController>(qml);
}

QFuture<void> AgentsVisibilityController::load() {
    setLoading(true);
    return getAll_()
        .then(this,
              [this](const QList<AgentVisibility>& agents) {
                  agents_.setAgents(agents);
                  setLoading(false);
              })
        .onFailed(this, [this] {
            setLoading(false);
            throw;
        });
}

void AgentsVisibilityController::reload() {
    load()
        .onFailed(this,
                  [](const std::exception& error) {
                      qCWarning(lcSettings).noquote()
                          << "[Settings] could not load the agents -" << error.what();
                  })
        .onFailed(this, [] { qCWarning(lcSettings) << "[Settings] could not load the agents"; });
}

QFuture<void> AgentsVisibilityController::toggle(const QString& id, bool visible) {
    const QList<AgentVisibility>& current = agents();
    const auto it = std::find_if(current.cbegin(), current.cend(),
                                 [&id](const AgentVisibility& agent) { return agent.id == id; });
    if (it == current.cend() || it->visible == visible)
        return QtFuture::makeReadyFuture();
    const bool before = it->visible;
    agents_.setVisible(id, visible);
    return setVisible_(id, visible)
        .then(this,
              [this, id](bool stored) {
                  agents_.setVisible(id, stored);
                  return QtFuture::makeReadyFuture();
              })
        .onFailed(this,
                  [this, id, before] {
                      qCInfo(lcSettings).noquote()
                          << "[Settings] the change of agent" << id << "failed";
                      agents_.setVisible(id, before);
                      return followHost(id);
                  })
        .unwrap();
}

QFuture<void> AgentsVisibilityController::followHost(const QString& id) {
    // The host may hold another value than the switch had (a change that was stored but whose
    // answer was lost): its value wins.
    return getAll_()
        .then(this,
              [this, id](const QList<AgentVisibility>& hostAgents) {
                  for (const AgentVisibility& agent : hostAgents) {
                      if (agent.id == id) {
                          agents_.setVisible(id, agent.visible);
                          return;
                      }
                  }
              })
        .onFailed(this, [] {});
}

void AgentsVisibilityController::setLoading(bool loading) {
    if (loading_ == loading)
        return;
    loading_ = loading;
    emit loadingChanged();
}

} // namespace zorvik
