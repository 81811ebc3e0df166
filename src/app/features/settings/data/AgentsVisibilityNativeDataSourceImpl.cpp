#include "app/features/settings/data/AgentsVisibilityNativeDataSourceImpl.h"

#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/channels/PayloadReader.h"
#include "channel/MenuMethods.h"

namespace zorvik {

QFuture<QVariantList> AgentsVisibilityNativeDataSourceImpl::agentsVisibilityGet() {
    const QString method = QString::fromLatin1(MenuMethods::kAgentsVisibilityGet);
    return router_.invoke(method).then(
        [method](const QVariant& answer) { return PayloadReader::listOrEmpty(answer, method); });
}

QFuture<QVariantMap> AgentsVisibilityNativeDataSourceImpl::agentVisibilitySet(const QString& id,
                                                                              bool visible) {
    const QString method = QString::fromLatin1(MenuMethods::kAgentVisibilitySet);
    return router_.invoke(method, QVariantMap{{"id", id}, {"visible", visible}})
        .then([method](const QVariant& answer) { return PayloadReader::mapOr(answer, method); });
}

} // namespace zorvik
