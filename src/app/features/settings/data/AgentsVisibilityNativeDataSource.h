#pragma once

#include <QFuture>
#include <QVariant>

namespace zorvik {

// The host's two agent-visibility methods, answers as the channel carries them.
class AgentsVisibilityNativeDataSource {
public:
    virtual ~AgentsVisibilityNativeDataSource() = default;

    virtual QFuture<QVariantList> agentsVisibilityGet() = 0;
    virtual QFuture<QVariantMap> agentVisibilitySet(const QString& id, bool visible) = 0;
};

} // namespace zorvik
