/*
 * Calls the host's two agent-visibility methods through the menu channel router and shapes each
 * raw answer. The list method's answer goes through StrictChannelArguments::listOrEmpty, and the
 * set method's answer goes through mapOr, each tagged with the method's name.
 */
#include "app/features/settings/data/AgentsVisibilityNativeDataSourceImpl.h"

#include "app/core/channels/MenuChannelRouter.h"
#include "channel/AgentVisibilityKeys.h"
#include "channel/MenuMethods.h"
#include "channel/StrictChannelArguments.h"

namespace zorvik {

QFuture<QVariantList> AgentsVisibilityNativeDataSourceImpl::agentsVisibilityGet() {
    const QString method = QString::fromLatin1(MenuMethods::kAgentsVisibilityGet);
    // The name is captured by value because the continuation runs after this function has returned
    // and still passes the name to listOrEmpty.
    return router_.invoke(method).then([method](const QVariant& answer) {
        return StrictChannelArguments::listOrEmpty(answer, method);
    });
}

QFuture<QVariantMap> AgentsVisibilityNativeDataSourceImpl::agentVisibilitySet(const QString& id,
                                                                              bool visible) {
    const QString method = QString::fromLatin1(MenuMethods::kAgentVisibilitySet);
    // The arguments are keyed by AgentVisibilityKeys, and the flag goes as a bool.
    return router_
        .invoke(method, QVariantMap{{AgentVisibilityKeys::kId, id},
                                    {AgentVisibilityKeys::kVisible, visible}})
        .then([method](const QVariant& answer) {
            return StrictChannelArguments::mapOr(answer, method);
        });
}

} // namespace zorvik
