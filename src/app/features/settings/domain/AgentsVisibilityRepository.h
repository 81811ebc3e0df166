#pragma once

#include "app/features/settings/domain/AgentVisibility.h"

#include <QFuture>
#include <QList>

namespace zorvik {

// The host's agents and their visibility in the status menu; the host stores the choice.
class AgentsVisibilityRepository {
public:
    virtual ~AgentsVisibilityRepository() = default;

    virtual QFuture<QList<AgentVisibility>> getAll() = 0;
    // Resolves with the value the host stored.
    virtual QFuture<bool> setVisible(const QString& id, bool visible) = 0;
};

} // namespace zorvik
