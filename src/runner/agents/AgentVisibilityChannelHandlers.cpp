#include "runner/agents/AgentVisibilityChannelHandlers.h"

#include "channel/AgentVisibilityKeys.h"
#include "channel/AgentVisibilityRow.h"
#include "channel/ChannelArguments.h"
#include "channel/MenuMethods.h"
#include "ground/logging/LogCategories.h"
#include "platform/KeyValueStore.h"
#include "runner/agents/AgentRegistry.h"

#include <QVariantList>
#include <QVariantMap>

namespace zorvik {
namespace {

namespace Key = AgentVisibilityKeys;

} // namespace

AgentVisibilityChannelHandlers::AgentVisibilityChannelHandlers(KeyValueStore& userDefaults)
    : userDefaults_(userDefaults) {}

bool AgentVisibilityChannelHandlers::handle(const MethodCall& call,
                                            const MethodChannel::Reply& answer) {
    if (call.method == QLatin1String(MenuMethods::kAgentsVisibilityGet))
        answer(MethodResult::success(list()));
    else if (call.method == QLatin1String(MenuMethods::kAgentVisibilitySet))
        set(call.arguments, answer);
    else
        return false;
    return true;
}

QVariantList AgentVisibilityChannelHandlers::list() const {
    QVariantList agents;
    for (const AgentRegistry::Agent& agent : AgentRegistry::all())
        agents.append(AgentVisibilityRow{agent.id, agent.name,
                                         AgentRegistry::isVisible(userDefaults_, agent.id)}
                          .toMap());
    return agents;
}

void AgentVisibilityChannelHandlers::set(const QVariant& arguments,
                                         const MethodChannel::Reply& answer) {
    const ChannelArguments args(arguments);
    const std::optional<QString> id = args.optionalString(Key::kId);
    const std::optional<bool> visible = args.optionalBoolean(Key::kVisible);
    if (!id || !AgentRegistry::contains(*id) || !visible) {
        answer(MethodResult::error(
            ChannelErrorCode::Invalid,
            QStringLiteral(
                "agentVisibilitySet requiere un id de agente válido y visible booleano")));
        return;
    }
    const QString& agentId = *id;
    if (!userDefaults_.setValue(AgentRegistry::visibilityKey(agentId), *visible))
        qCWarning(lcAgentUsage).noquote()
            << "[AgentUsage] no se pudo guardar la visibilidad de" << agentId;
    // The value that is stored now: after a failed write that is still the previous one, so the
    // settings screen shows what the menu will do.
    answer(MethodResult::success(QVariantMap{
        {Key::kId, agentId}, {Key::kVisible, AgentRegistry::isVisible(userDefaults_, agentId)}}));
}

} // namespace zorvik
