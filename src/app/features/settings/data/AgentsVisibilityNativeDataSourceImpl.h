#pragma once

#include "app/features/settings/data/AgentsVisibilityNativeDataSource.h"

namespace zorvik {

class MenuChannelRouter;

// Over the menu channel; a null answer is an empty list or map.
class AgentsVisibilityNativeDataSourceImpl : public AgentsVisibilityNativeDataSource {
public:
    explicit AgentsVisibilityNativeDataSourceImpl(MenuChannelRouter& router) : router_(router) {}

    QFuture<QVariantList> agentsVisibilityGet() override;
    QFuture<QVariantMap> agentVisibilitySet(const QString& id, bool visible) override;

private:
    MenuChannelRouter& router_;
};

} // namespace zorvik
