#include "app/features/settings/data/AgentVisibilityModel.h"

#include "channel/StrictChannelArguments.h"

namespace zorvik {
namespace {

const QString kPayload = QStringLiteral("AgentVisibilityModel");

StrictChannelArguments reader(const QVariantMap& map) {
    return StrictChannelArguments(kPayload, map,
                                  StrictChannelArguments::Refusal::NamesTypeAndValue);
}

} // namespace

AgentVisibility AgentVisibilityModel::fromMap(const QVariantMap& map) {
    const StrictChannelArguments read = reader(map);
    AgentVisibility agent;
    agent.id = read.requiredString(QStringLiteral("id"));
    agent.name = read.requiredString(QStringLiteral("name"));
    agent.visible = read.requiredBoolean(QStringLiteral("visible"));
    return agent;
}

QList<AgentVisibility> AgentVisibilityModel::listFromChannel(const QVariantList& list) {
    QList<AgentVisibility> agents;
    for (const QVariantMap& element : StrictChannelArguments::maps(list, kPayload))
        agents.append(fromMap(element));
    return agents;
}

bool AgentVisibilityModel::visibleOf(const QVariantMap& answer) {
    return reader(answer).requiredBoolean(QStringLiteral("visible"));
}

} // namespace zorvik
