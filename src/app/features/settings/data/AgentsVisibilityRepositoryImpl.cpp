/*
 * Maps the data source's raw channel answers to domain values. getAll parses the list with
 * AgentVisibilityModel. setVisible resolves with the visibility read back from the host's answer,
 * which may differ from the value requested.
 */
#include "app/features/settings/data/AgentsVisibilityRepositoryImpl.h"

#include "app/features/settings/data/AgentVisibilityModel.h"
#include "app/features/settings/data/AgentsVisibilityNativeDataSource.h"

namespace zorvik {

QFuture<QList<AgentVisibility>> AgentsVisibilityRepositoryImpl::getAll() {
    return source_->agentsVisibilityGet().then(
        [](const QVariantList& list) { return AgentVisibilityModel::listFromChannel(list); });
}

QFuture<bool> AgentsVisibilityRepositoryImpl::setVisible(const QString& id, bool visible) {
    return source_->agentVisibilitySet(id, visible).then([](const QVariantMap& answer) {
        return AgentVisibilityModel::visibleOf(answer);
    });
}

} // namespace zorvik
