/*
 * Turns the host's agent-visibility payload into AgentVisibility values. AgentVisibilityRow parses
 * each row, and visibleOf reads the host's answer to a change with the same row rules.
 */
#include "app/features/settings/data/AgentVisibilityModel.h"

#include "channel/AgentVisibilityRow.h"
#include "channel/StrictChannelArguments.h"

namespace zorvik {

AgentVisibility AgentVisibilityModel::fromMap(const QVariantMap& map) {
    const AgentVisibilityRow row = AgentVisibilityRow::fromMap(map);
    return {row.id, row.name, row.visible};
}

QList<AgentVisibility> AgentVisibilityModel::listFromChannel(const QVariantList& list) {
    QList<AgentVisibility> agents;
    // Order is kept: each map element is converted and appended as it comes.
    for (const QVariantMap& element :
         StrictChannelArguments::maps(list, QStringLiteral("AgentVisibilityModel")))
        agents.append(fromMap(element));
    return agents;
}

bool AgentVisibilityModel::visibleOf(const QVariantMap& answer) {
    return AgentVisibilityRow::visibleOf(answer);
}

} // namespace zorvik
